// The save text and its containers: whatever the file holds, the containers read it, and
// what they write reads back to the same text.
#include "data/data_tutorial.h"
#include "data/data_user.h"
#include "data/save_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  return 0;
}

namespace {

std::string Written(const DataUser& user, const DataTutorial& tutorial) {
  return BuildSaveText({{"DataUser", user.Cv2String()}, {"DataTutorial", tutorial.Cv2String()}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto root = ParseSaveText(fuzz::Text(data, size), &why);
  if (!root) return 0;
  DataUser user;
  DataTutorial tutorial;
  user.ParseFromText((*root)["DataUser"]);
  tutorial.ParseFromText((*root)["DataTutorial"]);
  const std::string text = Written(user, tutorial);

  const auto again = ParseSaveText(text, &why);
  FUZZ_CHECK(again, "the written save does not read: " + why + "\n" + text);
  DataUser user2;
  DataTutorial tutorial2;
  user2.ParseFromText((*again)["DataUser"]);
  tutorial2.ParseFromText((*again)["DataTutorial"]);
  FUZZ_CHECK(Written(user2, tutorial2) == text, text);
  return 0;
}

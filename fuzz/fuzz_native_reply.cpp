// The native reply router: any receiver, method and text (split from the input at NUL
// bytes) is either handed to the one handler registered for it, text unchanged, or dropped.
#include "fuzz_support.h"
#include "device/native_helper.h"

namespace {
std::string delivered;
int deliveries = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  for (const char* receiver : {"MyApp", "AdsManager"})
    for (const char* method : {"nativeOnShowFull", "nativeOnShowGift", "nativeOnGetFull"})
      NativeBridge::Register(receiver, method, [](const std::string& text) {
        delivered = text;
        ++deliveries;
      });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Text(data, size);
  const size_t a = input.find('\0');
  const size_t b = a == std::string::npos ? a : input.find('\0', a + 1);
  if (b == std::string::npos) return 0;
  NativeMessage message{input.substr(0, a), input.substr(a + 1, b - a - 1), input.substr(b + 1)};
  const int before = deliveries;
  const bool taken = NativeBridge::Deliver(message);
  FUZZ_CHECK(taken == NativeBridge::HasHandler(message.receiver, message.method), message.receiver);
  FUZZ_CHECK(deliveries == before + (taken ? 1 : 0), "a delivery was lost or doubled");
  if (taken) FUZZ_CHECK(delivered == message.text, "the text changed on its way");
  return 0;
}

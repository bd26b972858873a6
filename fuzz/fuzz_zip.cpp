// The zip reader over an archive in memory: any bytes either are refused or give entries
// that read (within the entry limit) or fail with a reason.
#include "engine/zip.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto archive = engine::ZipArchive::Open(fuzz::Text(data, size), &why);
  if (!archive) return 0;
  // Level files are small: a bomb's entry is refused by its size before it is inflated.
  archive->SetMaxEntryBytes(1 << 20);
  const size_t count = std::min<size_t>(archive->Entries().size(), 64);
  for (size_t i = 0; i < count; ++i) {
    auto content = archive->Read(i, &why);
    if (!content) FUZZ_CHECK(!why.empty(), "a read failed without a reason");
  }
  return 0;
}

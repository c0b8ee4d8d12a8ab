// Progress files: any file opens as a store, or is reported and kept aside byte for byte; a file
// is never replaced without a word.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/store/open_store.h"

namespace {

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // Worked out once per process; the process id keeps fuzzers running side by side out of each
  // other's folder.
  static const fs::path folder =
      fs::temp_directory_path() / ("qv-fuzz-store-" + std::to_string(getpid()));
  // Clears what the previous input left behind, so a .damaged-1 file found below can only come
  // from this one.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / qv::kStoreFileName;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // store opens it.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

  qv::StoreOpenResult opened = qv::openProgressStore(folder);
  qv::fuzz::check(opened.store != nullptr, "a store is always handed out");
  // The folder starts out empty, so the first file set aside gets the number 1.
  const fs::path aside = file.string() + ".damaged-1";
  if (fs::exists(aside)) {
    qv::fuzz::check(!opened.warning.empty(), "a file set aside is reported");
    qv::fuzz::check(readBytes(aside) == bytes, "a file set aside is kept byte for byte");
  } else if (opened.warning.empty() && size > 0) {
    // Empty input is exempt because SQLite takes an empty file as a new database, with no header
    // yet.
    qv::fuzz::check(readBytes(file).rfind("SQLite format 3", 0) == 0,
                    "a file opened without a word was a database");
  }
  // Whatever was handed out works.
  opened.store->setInt("Level", 3);
  // Checked for fresh, existing and replacement stores alike.
  qv::fuzz::check(opened.store->getInt("Level") == 3, "the store keeps what is written");
  return 0;
}

// libFuzzer target for the MS-NRBF reader: any input must either fail with NrbfError or give a
// value graph that the writer can write and that reads back to the same stream, and the save
// layer's mapping must take whatever the reader gives. Crashes, hangs, leaks and big
// allocations are the fuzzer's to find.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/persistence/PlayerData_Storage.h"

using engine::nrbf::NrbfReader;
using engine::nrbf::NrbfWriter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value = NrbfReader::tryRead({data, size});
    if (!value) return 0;
    game::PlayerData_Storage::fromRecord(*value);

    const std::vector<uint8_t> once = NrbfWriter::write(*value);
    // The rewrite may spell one shared string as several, so allow it more objects.
    NrbfReader::Limits roomy;
    roomy.maxObjects *= 16;
    roomy.maxStringBytes *= 16;
    const auto again = NrbfReader::tryRead(once, nullptr, roomy);
    if (!again) std::abort();
    if (NrbfWriter::write(*again) != once) std::abort();
    return 0;
}

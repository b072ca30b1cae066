// Feeds arbitrary bytes to the scenario script parser: it must report, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    dd::script::ParseResult r = dd::script::parse(text);
    if (!r.ok && r.errorLine <= 0) __builtin_trap();  // an error always names its line
    return 0;
}

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sql {

using Sha384Digest = std::array<unsigned char, 48>;

// SHA-384 over the exact bytes of `text`, as migration checksums are stored.
Sha384Digest sha384(std::string_view text);

// Lower-case hexadecimal form of a digest, for tests and messages.
std::string toHex(const Sha384Digest& digest);

}  // namespace sql

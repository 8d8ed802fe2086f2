#include "schema/checksum.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace sql {

Sha384Digest sha384(std::string_view text) {
  Sha384Digest digest{};
  unsigned int length = 0;
  // Fails only when OpenSSL itself is broken; a wrong checksum would refuse every database.
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-384 digest failed");
  }
  return digest;
}

std::string toHex(const Sha384Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (unsigned char byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace sql

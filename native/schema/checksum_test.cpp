/*
 * Checks sha384 against fixed hex results for two inputs, and checks that CR LF and LF line
 * endings give different digests, since no bytes are normalised.
 */
#include "schema/checksum.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

TEST(Checksum, IsSha384OverTheExactBytes) {
  EXPECT_EQ(toHex(sha384("abc")),
            "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7");
  EXPECT_EQ(toHex(sha384("")),
            "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b");
  EXPECT_NE(sha384("a\nb"), sha384("a\r\nb"));
}

}  // namespace
}  // namespace sql

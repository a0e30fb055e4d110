/*
 * Checks the MD5 function against the published test texts and makes sure that a zero byte does
 * not end the input.
 */
#include <gtest/gtest.h>

#include "core/Md5.h"

namespace {

struct Md5Case {
    const char* text;
    const char* digest;
};

// The test suite of RFC 1321, in upper-case hexadecimal.
const Md5Case kRfc1321[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

TEST(Md5, MatchesTheRfc1321Suite) {
    // The comparison is exact, so lower-case digits would fail too.
    for (const Md5Case& c : kRfc1321) EXPECT_EQ(zarnoth::Getmd5(c.text), c.digest) << c.text;
}

TEST(Md5, DigestsEveryByteIncludingNul) {
    // The length is given explicitly; built from the literal alone, the string would stop at the
    // zero byte and both sides would digest "a".
    EXPECT_NE(zarnoth::Getmd5(std::string("a\0b", 3)), zarnoth::Getmd5("a"));
}

}  // namespace

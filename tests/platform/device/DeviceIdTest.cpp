/*
 * Tests three small device helpers: the SHA-256 and HMAC code against published results, the
 * device id derived from a machine identifier, and the opener that passes addresses on to the
 * system. The opener is judged by its return value and its list of requests, with launching
 * switched off, so a run starts no browser.
 */
#include "platform/device/DeviceId.h"
#include "platform/device/Sha256.h"
#include "platform/device/SystemOpener.h"

#include <gtest/gtest.h>

#include <string>

namespace vx
{
namespace
{

// Writes the high half of each byte first, so 0xe3 becomes "e3" as in the published digests.
std::string Hex(const Sha256::Digest& i_Digest)
{
    static const char k_Hex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : i_Digest)
    {
        out.push_back(k_Hex[b >> 4]);
        out.push_back(k_Hex[b & 0x0f]);
    }
    return out;
}

TEST(Sha256, KnownVectors)
{
    EXPECT_EQ(Hex(Sha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256::Hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks once padded.
    EXPECT_EQ(Hex(Sha256::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // RFC 4231, test cases 2 and 6 (a key longer than a block is hashed first).
    EXPECT_EQ(Hex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(
        Hex(Sha256::Hmac(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(DeviceId, DerivedStableAndNotTheMachineIdentifier)
{
    const std::string machine = "0123456789abcdef0123456789abcdef";
    const std::string id = DeviceId::Derive(machine);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id, DeviceId::Derive(machine));
    EXPECT_NE(id, machine);
    // A change in the first character alone must already give another id.
    EXPECT_NE(id, DeviceId::Derive("1123456789abcdef0123456789abcdef"));
    EXPECT_EQ(DeviceId::Derive("short"), "");
    // The right length but ending in g, which is no hex digit: a malformed identifier yields an
    // empty id, as does a short one.
    EXPECT_EQ(DeviceId::Derive("0123456789abcdef0123456789abcdeg"), "");
    EXPECT_EQ(DeviceId::Read(), DeviceId::Read()) << "read afresh, same answer";
}

TEST(SystemOpener, AcceptsOnlyPlainUrlsAndRecordsWithoutLaunching)
{
    struct Case
    {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"file:///home/p/.local/share/voxloop", true},
        {"https://example.com/app", true},
        {"http://example.com", true},
        {"javascript:alert(1)", false},
        {"/home/p", false},
        {"-h", false},
        {"file:///tmp/a\nb", false},
        {"", false},
    };
    SystemOpener opener;
    EXPECT_FALSE(opener.LaunchEnabled());
    std::size_t accepted = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(opener.Open(c.url), c.accepted) << c.url;
        accepted += c.accepted ? 1 : 0;
    }
    // Refused addresses leave no trace, so the list holds exactly the accepted ones.
    EXPECT_EQ(opener.Requests().size(), accepted);
    EXPECT_EQ(opener.Requests().front(), cases[0].url);
    // The scheme is fine, but at 5020 characters the address is too long to be accepted.
    EXPECT_FALSE(opener.Open("https://example.com/" + std::string(5000, 'a')));
}

// A phone's store address opens the store's web page; an id that could change that address is
// refused rather than passed on.
TEST(SystemOpener, OpensAStoreAddressAsTheStoresWebPageAndRefusesOddIds)
{
    struct Case
    {
        const char* url;
        const char* opened; // null: refused
    };
    // Accepted ids are dot-separated names of letters, digits and underscores. An ampersand would
    // add a parameter, slashes a path, and a leading, trailing or doubled dot leaves an empty
    // part.
    const Case cases[] = {
        {"market://details?id=com.voxloop.game",
         "https://play.google.com/store/apps/details?id=com.voxloop.game"},
        {"market://details?id=a_b.C9", "https://play.google.com/store/apps/details?id=a_b.C9"},
        {"market://details?id=", nullptr},
        {"market://details?id=com.x&referrer=evil", nullptr},
        {"market://details?id=com.x/../../y", nullptr},
        {"market://details?id=com..x", nullptr},
        {"market://details?id=.com", nullptr},
        {"market://details?id=com.", nullptr},
        {"market://search?q=voxloop", nullptr},
    };
    for (const Case& c : cases)
    {
        // A new opener for each case keeps earlier requests out of the counts below.
        SystemOpener opener;
        EXPECT_EQ(opener.Open(c.url), c.opened != nullptr) << c.url;
        if (c.opened)
        {
            ASSERT_EQ(opener.Requests().size(), 1u) << c.url;
            EXPECT_EQ(opener.Requests()[0], c.opened);
        }
        else
            EXPECT_TRUE(opener.Requests().empty()) << c.url;
    }
}

} // namespace
} // namespace vx

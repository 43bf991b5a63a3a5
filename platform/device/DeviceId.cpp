/*
 * Turns the machine's identifier into one for this application. Read tries two files in turn and
 * passes what it finds to Derive, which checks the form and hashes it; an empty result means no
 * usable identifier.
 */
#include "platform/device/DeviceId.h"

#include "platform/device/Sha256.h"

#include <cctype>
#include <fstream>

namespace vx
{

namespace
{
// Fixed for this application: another application derives another identifier.
const char k_AppKey[] = "voxloop/device-id/1";
} // namespace

std::string DeviceId::Derive(const std::string& i_MachineId)
{
    if (i_MachineId.size() != 32)
        return {};
    for (char c : i_MachineId)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    // The machine identifier is the key and the application's constant the message.
    const Sha256::Digest d = Sha256::Hmac(i_MachineId, k_AppKey);
    static const char k_Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // Half of the 32-byte digest gives the 32 digits; a byte 0xa7 becomes "a7".
    for (std::size_t i = 0; i < 16; ++i)
    {
        out.push_back(k_Hex[d[i] >> 4]);
        out.push_back(k_Hex[d[i] & 0x0f]);
    }
    return out;
}

std::string DeviceId::Read()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        std::ifstream in(path);
        std::string id;
        // Extraction stops at whitespace, so a trailing newline doesn't upset the length check.
        if (in >> id)
        {
            std::string derived = Derive(id);
            if (!derived.empty())
                return derived;
        }
    }
    return {};
}

} // namespace vx

// The device identifier the platform offers the application: derived from the machine's own
// identifier (/etc/machine-id) by a keyed hash with an application key, so the machine's
// identifier itself never leaves it (as machine-id(5) asks).
// Depends on: Sha256.
#pragma once

#include <string>

namespace vx
{

class DeviceId
{
public:
    // 32 lower-case hex digits, stable on one machine; empty when the machine has none.
    static std::string Read();
    // The derivation over a given machine identifier (32 hex digits); empty when malformed.
    static std::string Derive(const std::string& i_MachineId);
};

} // namespace vx

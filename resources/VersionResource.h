// The version resource of quorvel.exe (the RT_VERSION data that windres compiles from
// version.rc), for builds that carry no Windows resources: the headless backend's tests hand it
// to the platform as the executable's version data.
#pragma once

#include <cstdint>
#include <span>

std::span<const std::uint8_t> QuorvelVersionResource();

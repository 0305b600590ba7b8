#pragma once

namespace eng::keys {

// Key codes as the platform reports them (SDL's key codes), for the keys the game and the window
// read. The platform checks that they match.
inline constexpr int Escape = 27;
inline constexpr int A = 'a';
inline constexpr int D = 'd';
inline constexpr int S = 's';
inline constexpr int W = 'w';
inline constexpr int F1 = 0x4000003A;
inline constexpr int F11 = 0x40000044;
inline constexpr int Right = 0x4000004F;
inline constexpr int Left = 0x40000050;
inline constexpr int Down = 0x40000051;
inline constexpr int Up = 0x40000052;

}  // namespace eng::keys

#pragma once

// Fixed values of the program shared by several parts of it.

// Shown in the main window's version label.
inline constexpr char VersionText[] = "V2.0.3";
// Shown in the main window's copyright label.
inline constexpr char CopyrightText[] = "Copyright © 2022-2026 VRO";
// The application title (task bar, settings organisation and application name).
inline constexpr char ApplicationTitle[] = "VRO";
// The program file started again after a change of language (beside WorkingDir).
inline constexpr char ExeFileName[] = "VRO.exe";
// The access marker file, looked for in the current directory at start.
inline constexpr char MarkerFileName[] = "ftwr";
// How long a first-generation command waits for its answer, in milliseconds.
inline constexpr int TimeOutMs = 2000;

#pragma once

// Server folders of the backup and restore files, on the file service. The console fetches a
// backup from kBackupDir/<name> and sends a restore file to kRecoveryDir/<name>; the simulated
// server writes and reads the same places.
namespace NxBackupPaths {

inline constexpr char kBackupDir[] = "/tmp/databackup";
inline constexpr char kRecoveryDir[] = "/tmp/datarecovery";

} // namespace NxBackupPaths

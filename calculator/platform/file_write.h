#pragma once

// Writing a file completely or not at all. Qt Core only; it knows nothing of what the bytes are.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tolvane::platform {

// Why a file could not be written.
struct FileWriteError {
  enum Kind {
    is_folder,      // `path` names a folder
    no_permission,  // a read-only file, or a folder where no file may be made
    no_space,       // the disk (or the user's quota) is full
    failed,         // anything else
  } kind = failed;
  QString detail;  // the system's reason, in its words (for example "No space left on device")

  friend bool operator==(const FileWriteError&, const FileWriteError&) = default;
};

// Writes `bytes` to `path` so that afterwards the file holds exactly them, or, when anything fails,
// the file is as it was before (or, where there was none, there is none) and no temporary file is
// left beside it. The bytes go into a new file in the same folder, which replaces the old one only
// once every byte has reached the system. An existing file that is read-only stays as it is, even
// where its folder would let a new file replace it.
std::optional<FileWriteError> write_file_completely(const QString& path, QByteArrayView bytes);

}  // namespace tolvane::platform

#include "file_write.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tolvane::platform {

namespace {

QString system_reason(int error_number) { return QString::fromLocal8Bit(std::strerror(error_number)); }

bool reason_is(const QString& reason, int error_number) { return reason == system_reason(error_number); }

// Whether the system's reason says that the disk, or the user's quota, is full.
bool says_full(const QString& reason) {
#ifdef EDQUOT
  if (reason_is(reason, EDQUOT)) return true;
#endif
  return reason_is(reason, ENOSPC);
}

// The kind of a failed open, write or commit.
FileWriteError failure(const QSaveFile& file, const QString& path) {
  const QString reason = file.errorString();
  if (file.error() == QFileDevice::ResourceError || says_full(reason)) return {FileWriteError::no_space, reason};
  const QFileInfo folder(QFileInfo(path).absolutePath());
  if (file.error() == QFileDevice::PermissionsError || (folder.isDir() && !folder.isWritable())) {
    return {FileWriteError::no_permission, reason};
  }
  return {FileWriteError::failed, reason};
}

// Makes the bytes written to `fd` reach the disk; the error number of a failure, 0 on success. A
// file system that cannot sync (EINVAL, ENOTSUP) has nothing to report and counts as a success.
int sync_to_disk(int fd) {
#ifdef _WIN32
  return _commit(fd) == 0 ? 0 : errno;
#else
  int result = 0;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  if (result == 0 || errno == EINVAL || errno == ENOTSUP) return 0;
#if EOPNOTSUPP != ENOTSUP
  if (errno == EOPNOTSUPP) return 0;
#endif
  return errno;
#endif
}

FileWriteError sync_failure(int error_number) {
  const QString reason = system_reason(error_number);
  return {says_full(reason) ? FileWriteError::no_space : FileWriteError::failed, reason};
}

}  // namespace

std::optional<FileWriteError> write_file_completely(const QString& path, QByteArrayView bytes) {
  const QFileInfo info(path);
  if (info.isDir()) return FileWriteError{FileWriteError::is_folder, system_reason(EISDIR)};
  if (info.exists() && !info.isWritable()) return FileWriteError{FileWriteError::no_permission, system_reason(EACCES)};
  QSaveFile file(path);
  // Unbuffered: a buffered QSaveFile keeps small writes until commit(), whose flush may fail (a full
  // disk) without commit() noticing, so that the cut temporary file would replace the old one. Each
  // write goes to the system at once instead, and the first that fails is seen here.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(file, path);
  for (qsizetype done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
    if (written <= 0) {
      // A write that stops short without an error is a disk that has just filled up.
      FileWriteError error = file.error() == QFileDevice::NoError
                                 ? FileWriteError{FileWriteError::no_space, system_reason(ENOSPC)}
                                 : failure(file, path);
      file.cancelWriting();  // the temporary file goes when `file` is destroyed
      return error;
    }
    done += static_cast<qsizetype>(written);
  }
  // commit() syncs too but ignores a failure, and a sync is where a disk's I/O error, or a network
  // share that ran out of space, may first be reported: then the old file must stay.
  if (const int error_number = sync_to_disk(file.handle()); error_number != 0) {
    file.cancelWriting();
    return sync_failure(error_number);
  }
  if (!file.commit()) return failure(file, path);
  return std::nullopt;
}

}  // namespace tolvane::platform

#pragma once

// A download's temporary file, created beside its target so the final rename
// is atomic. The part file is removed unless Commit() moved it into place, so
// a failed or stopped transfer leaves neither the target nor a partial file.

#include <QString>
#include <QtGlobal>

class PartFile {
public:
    PartFile() = default;
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Creates ".<name>.<random>.part" in the target's folder (mode 0666 less
    // the umask, like any new file). False when the folder does not exist or
    // cannot be written.
    bool Open(const QString &targetPath);
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char *data, qint64 size);
    qint64 Size() const { return m_size; }
    // Closes the part file and renames it over the target (replacing it).
    bool Commit();
    QString PartPath() const { return m_partPath; }

private:
    void Discard();

    int m_fd = -1;
    qint64 m_size = 0;
    QString m_target;
    QString m_partPath;
};

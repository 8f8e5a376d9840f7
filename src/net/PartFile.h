#pragma once

// A download's temporary file, created beside its target so the final rename
// is atomic. The part file is removed unless Commit() moved it into place, so
// a failed or stopped transfer leaves neither the target nor a partial file.
//
// A resumable part file has a fixed name the caller gives and a small record
// beside it (the address, the reply's validator, its whole length). A cut
// transfer may keep both (KeepForResume); the next fetch of the same address
// opens them again and asks only for the rest.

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
    // Opens (or creates) the resumable part file partialPath for url, to be
    // renamed over targetPath. The bytes it holds stay when its record names
    // url, a validator and a whole length larger than them; otherwise it is
    // emptied. False when it cannot be opened, or another transfer holds it.
    bool OpenResumable(const QString &partialPath, const QString &targetPath, const QString &url);
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char *data, qint64 size);
    qint64 Size() const { return m_size; }
    // Closes the part file and renames it over the target (replacing it).
    bool Commit();
    QString PartPath() const { return m_partPath; }

    // ---- Resumable part files ----
    bool IsResumable() const { return m_resumable; }
    // The bytes held whose rest may be asked for (0: none), the validator to
    // send with If-Range, the whole length the record names.
    qint64 HeldBytes() const { return m_held; }
    QString Validator() const { return m_etag.isEmpty() ? m_lastModified : m_etag; }
    qint64 RecordedLength() const { return m_total; }
    // Empties the file and drops its record: the download starts afresh.
    bool Restart();
    // The reply now arriving may be resumed later. Its record is written
    // once the file holds kRecordAfterBytes (so a killed program leaves a
    // resumable file), or when the transfer fails and is kept: a small photo
    // that arrives whole costs no record file.
    bool Record(const QString &etag, const QString &lastModified, qint64 total);
    static constexpr qint64 kRecordAfterBytes = 256 * 1024;
    // The transfer failed in a way a later fetch can go on from: the file
    // and its record stay when it holds bytes and the reply was recorded.
    void KeepForResume() { m_keep = true; }

    // The record beside a resumable part file.
    static QString RecordPath(const QString &partialPath);

private:
    void Discard();
    void ReadRecord(const QString &url);
    void DropRecord();
    bool WriteRecord();

    int m_fd = -1;
    qint64 m_size = 0;
    QString m_target;
    QString m_partPath;

    bool m_resumable = false;
    bool m_keep = false;
    bool m_validated = false; // the validators and length of this file are known
    bool m_recorded = false;  // ... and written beside it
    qint64 m_held = 0;
    qint64 m_total = 0;
    QString m_url;
    QString m_etag;
    QString m_lastModified;
};

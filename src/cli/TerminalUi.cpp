/*
 * Shows a run's progress, questions and results on stderr and gathers messages, login addresses,
 * photos and skipped albums for later reading. Calls from outside take m_lock, as reports may come
 * from other threads; PrintLine, ShowLive and FlushPendingStatus take no lock and expect the
 * caller to hold it. With liveLine set, status texts overwrite one line, which PrintLine clears
 * before it writes. Without it, status is printed only in the Download phase, and the second
 * status text is held back until a flush.
 */
#include "cli/TerminalUi.h"

#include "cli/TerminalText.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/RunReport.h"
#include "core/VantrelCore.h"

#include <QMutexLocker>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void WriteErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

constexpr char kClearLine[] = "\r\x1b[2K";
constexpr int kLiveWidth = 110;

} // namespace

TerminalUi::TerminalUi(Settings settings) : m_settings(settings) {}

// Keeps only a weak reference, so this object does not hold the core alive; each use of m_core has
// to allow for it being gone.
void TerminalUi::Attach(const std::shared_ptr<CVantrelCore> &core)
{
    QMutexLocker lock(&m_lock);
    m_core = core;
}

void TerminalUi::SetPhase(Phase phase)
{
    QMutexLocker lock(&m_lock);
    m_phase = phase;
}

void TerminalUi::SetSelection(QList<int> positions)
{
    QMutexLocker lock(&m_lock);
    m_selection = std::move(positions);
}

QStringList TerminalUi::Messages() const { QMutexLocker lock(&m_lock); return m_messages; }
QStringList TerminalUi::LoginUrls() const { QMutexLocker lock(&m_lock); return m_loginUrls; }
QString TerminalUi::Status() const { QMutexLocker lock(&m_lock); return m_status1; }
QList<CliPhoto> TerminalUi::Photos() const { QMutexLocker lock(&m_lock); return m_photos; }
QList<AlbumOutcome> TerminalUi::SkippedAlbums() const { QMutexLocker lock(&m_lock); return m_skipped; }

// Prints a held status, then ends a live line still on screen with a newline, so that later output
// starts on a row of its own.
void TerminalUi::EndLiveLine()
{
    QMutexLocker lock(&m_lock);
    FlushPendingStatus();
    if (m_liveShown) {
        WriteErr(QStringLiteral("\n"));
        m_liveShown = false;
    }
}

void TerminalUi::PrintLine(const QString &text)
{
    if (m_liveShown) {
        // Written apart from TerminalText, which would turn the carriage return and the escape
        // into '?'.
        WriteErr(QLatin1String(kClearLine));
        m_liveShown = false;
    }
    WriteErr(TerminalText(text) + u'\n');
}

// The clear sequence wipes a single row, so line breaks become spaces and the text is cut to
// kLiveWidth characters; rows left by a longer text would stay on screen.
void TerminalUi::ShowLive(const QString &text)
{
    QString line = TerminalText(text);
    line.replace(u'\n', u' ');
    if (line.size() > kLiveWidth)
        line = line.left(kLiveWidth);
    WriteErr(QLatin1String(kClearLine) + line);
    m_liveShown = true;
}

void TerminalUi::FlushPendingStatus()
{
    if (m_pendingStatus2.isEmpty())
        return;
    PrintLine(m_pendingStatus2);
    m_pendingStatus2.clear();
}

void TerminalUi::Message(const QString &text, const QString &)
{
    QMutexLocker lock(&m_lock);
    m_messages << text;
    PrintLine(text);
}

bool TerminalUi::AskYesNo(const QString &text, const QString &)
{
    QMutexLocker lock(&m_lock);
    m_messages << text;
    // A preset answer decides without reading input, and a run that is neither preset nor
    // interactive gets no. The question is still recorded and printed, with the answer taken.
    if (m_settings.answer || !m_settings.interactive) {
        const bool yes = m_settings.answer.value_or(false);
        PrintLine(text + (yes ? QStringLiteral(" [y/N] y") : QStringLiteral(" [y/N] n")));
        return yes;
    }
    PrintLine(text);
    WriteErr(QStringLiteral("[y/N] "));
    // The terminal is read without the lock: the pool may report meanwhile.
    lock.unlock();
    std::string answer;
    // End of input counts as no.
    if (!std::getline(std::cin, answer))
        return false;
    const QString reply = QString::fromLocal8Bit(answer.c_str()).trimmed().toLower();
    return reply == QLatin1String("y") || reply == QLatin1String("yes") || reply == QStringLiteral("是");
}

void TerminalUi::OpenLoginBrowser(const QString &url)
{
    QMutexLocker lock(&m_lock);
    m_loginUrls << url;
    PrintLine(QStringLiteral("login needed: %1\n"
                             "  log in there with a web browser, export its cookies as a cookies.txt file "
                             "and run again with --cookies FILE")
                  .arg(url));
}

bool TerminalUi::ResolveBlock(const QString &url)
{
    QMutexLocker lock(&m_lock);
    m_loginUrls << url;
    PrintLine(QStringLiteral("login or verification needed: %1\n"
                             "  open it in a web browser and do what the site asks, then export the browser's "
                             "cookies as a cookies.txt file and run again with --cookies FILE (or use "
                             "--cookies-from-browser)")
                  .arg(url));
    // False in every case: the browser visit happens outside this process, and its cookies come in
    // with a new run.
    return false;
}

void TerminalUi::LogLine(const QString &text)
{
    QMutexLocker lock(&m_lock);
    PrintLine(text);
}

void TerminalUi::SetText(int control, const QString &text)
{
    QMutexLocker lock(&m_lock);
    if (control == IDC_STATUS1) {
        m_status1 = text;
        if (m_settings.liveLine) {
            ShowLive(text);
        } else if (m_phase == Phase::Download) {
            FlushPendingStatus();
            PrintLine(text);
        }
        return;
    }
    if (control != IDC_STATUS2)
        return;
    // Live, the second text is joined to the first, with speed and time left added while the meter
    // runs. Otherwise only the newest text is kept: updates 1/40, 2/40 up to 40/40 print just
    // 40/40 at the next flush. An empty text or the kDots message leaves the held one as it is.
    if (m_settings.liveLine) {
        QString line = text.isEmpty() ? m_status1 : m_status1 + QStringLiteral("  ") + text;
        const std::shared_ptr<CVantrelCore> core = m_core.lock();
        if (core && m_phase == Phase::Download && !text.isEmpty()) {
            const CRunMeter::Figures figures = core->Meter()->Read();
            if (figures.running)
                line += QStringLiteral("  ")
                    + SpeedText(m_speed.Sample(figures.elapsedMs, figures.bytes), SecondsLeft(figures));
        }
        ShowLive(line);
    } else if (m_phase == Phase::Download && !text.isEmpty() && text != Msg(Text::kDots))
        m_pendingStatus2 = text;
}

void TerminalUi::PhotoListed(int position, const QString &url, const QString &path)
{
    QMutexLocker lock(&m_lock);
    // Positions count from 0 in the call and from 1 in the record, so 0 is stored as 1.
    m_photos.append({position + 1, url, path});
}

void TerminalUi::ShowAlbum(int, const ST_PERLISTRECORD &)
{
    QMutexLocker lock(&m_lock);
    ++m_albumsShown;
    if (m_settings.liveLine)
        ShowLive(QStringLiteral("%1  %2").arg(m_status1).arg(m_albumsShown));
}

QList<int> TerminalUi::SelectedAlbums()
{
    QMutexLocker lock(&m_lock);
    // After SelectAll the list is built at each call from the albums the core has by then: a count
    // of 3 gives 0, 1, 2, and a core that is gone gives none.
    if (!m_selectAll)
        return m_selection;
    const std::shared_ptr<CVantrelCore> core = m_core.lock();
    QList<int> all;
    for (int i = 0, n = core ? core->m_vecPerList.Count() : 0; i < n; ++i)
        all << i;
    return all;
}

void TerminalUi::SelectAll()
{
    QMutexLocker lock(&m_lock);
    m_selectAll = true;
}

bool TerminalUi::AutoDownloadAllowed()
{
    QMutexLocker lock(&m_lock);
    if (m_settings.listOnly)
        PrintLine(QStringLiteral("(this list would start its download by itself; use the download command for that)"));
    return false;
}

void TerminalUi::AlbumEnded(const AlbumOutcome &outcome)
{
    QMutexLocker lock(&m_lock);
    if (!outcome.skipped.isEmpty())
        m_skipped.append(outcome);
    // Flushed first so that the album's last status stands above its result line.
    FlushPendingStatus();
    QString line = QString::asprintf("%04d ", outcome.position + 1) + outcome.name + QStringLiteral("：")
        + AlbumOutcomeText(outcome);
    if (outcome.skipped.isEmpty() && !m_settings.listOnly)
        line += QStringLiteral(" (%1/%2)").arg(outcome.landed).arg(outcome.listed);
    PrintLine(line);
    const std::shared_ptr<CVantrelCore> core = m_core.lock();
    if (!core)
        return;
    const QStringList log = core->Meter()->TakeLog();
    // Drops everything up to the first tab: an entry of three tab-separated fields prints its last
    // two.
    for (const QString &entry : log)
        PrintLine(QStringLiteral("  ") + entry.section(u'\t', 1));
}

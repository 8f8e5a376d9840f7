// The main window's start: the splash, the start-up thread that prepares the
// site list and reads the update information, and the window's first
// appearance.

#include "VantrelDlg.h"

#include "AppIcon.h"
#include "MessageBoxes.h"
#include "SplashScreenEx.h"
#include "UpdateCheck.h"
#include "WindowUi.h"

#include "core/SiteTable.h"
#include "core/Controls.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

// After the update notice the program waits this long before it ends.
constexpr int kUpdateExitDelayMs = 1000;

QStringList SiteNames()
{
    QStringList names;
    for (int site = 0; site < kSiteTypeCount; ++site)
        names << SiteComboText(site);
    return names;
}

} // namespace

void CVantrelDlg::Start()
{
    if (m_options.showSplash) {
        m_splash = new CSplashScreenEx(SplashPicture(), Deciphered(StoredText::SplashText), this);
        // Escape on the splash ends the program before it has started.
        connect(m_splash, &CSplashScreenEx::cancelled, qApp, [] { QCoreApplication::exit(0); });
        m_splash->ShowSplash();
    }
    hide();

    std::shared_ptr<CWindowUi> ui = m_ui;
    const bool started = m_core->StartWorker([ui](CVantrelCore &) {
        const QStringList names = SiteNames();
        ui->Queue([names](CVantrelDlg &w) { w.OnStartupDone(names); });

        std::optional<UpdateInfo> info;
        const QString address = UpdateInfoAddress();
        if (!address.isEmpty())
            info = FetchUpdateInfo(address);
        const UpdateInfo update = info.value_or(UpdateInfo{});
        const bool checked = info.has_value();
        ui->Queue([update, checked](CVantrelDlg &w) { w.OnVersionInfo(update.newest, update.address, checked); });
    });
    if (!started) {
        // No thread: the same steps, here and now.
        OnStartupDone(SiteNames());
        OnVersionInfo({}, {});
    }
}

void CVantrelDlg::OnStartupDone(const QStringList &siteNames)
{
    {
        const QSignalBlocker block(m_site);
        m_site->clear();
        m_site->addItems(siteNames);
        m_site->setCurrentIndex(0);
    }
    // An address already in the input box (from the clipboard) picks its site.
    RecognizeInput();
    m_core->m_bReady = 1;
    OnSiteSelectionChanged(m_site->currentIndex());

    FinishSplash();
    show();
    raise();
    activateWindow();
    emit ready();
}

void CVantrelDlg::FinishSplash()
{
    if (m_splash)
        m_splash->Finish();
    m_splash = nullptr;
}

void CVantrelDlg::OnVersionInfo(const QString &newest, const QString &address, bool checked)
{
    if (newest.isEmpty() || !IsNewerVersion(newest)) {
        ApplyText(IDC_VERSION_LINE, VersionLine(checked));
        return;
    }
    m_updateAddress = address;
    m_updateLink->show();
    ShowMessage(Deciphered(StoredText::UpdateNotice), {});
    if (!m_updateAddress.isEmpty())
        QDesktopServices::openUrl(QUrl(m_updateAddress));
    QTimer::singleShot(kUpdateExitDelayMs, this, &QWidget::close);
}

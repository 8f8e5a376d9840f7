#include "VantrelDlg.h"

#include "AppIcon.h"
#include "BrowserCookies.h"
#include "Clipboard.h"
#include "ComboBox2.h"
#include "DownloadPanel.h"
#include "LogPane.h"
#include "DlgWebOpen.h"
#include "MessageBoxes.h"
#include "PathRules.h"
#include "SplashScreenEx.h"
#include "core/Messages.h"
#include "WindowUi.h"

#include "core/Controls.h"
#include "core/Recognition.h"
#include "core/RunReport.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "download/RunMeter.h"
#include "download/WorkerPool.h"
#include "grid/MyGridCtrl.h"
#include "net/NetSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace {

// The panel looks at the run meter this often: at most ten updates a
// second reach the window, however fast the photos land.
constexpr int kPanelIntervalMs = 100;
// A click this soon after a button changed its meaning is dropped.
constexpr qint64 kButtonSettleMs = 500;
// The window's first size, cut to the screen; and the least that keeps
// every control usable.
constexpr QSize kStartSize(860, 600);
constexpr QSize kMinimumSize(640, 420);

// Escaping makes '<' or '&' in a text appear as typed instead of being read as markup. The target
// "#" leads nowhere; the action comes from the handler connected to linkActivated.
QString LinkHtml(const QString &text)
{
    return QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped());
}

QLabel *StatusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Left to itself, QLabel guesses the format, and a status text that looks like tags would be
    // drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CVantrelDlg::CVantrelDlg(const Options &options, QWidget *parent)
    : QMainWindow(parent), m_options(options)
{
    // The core is created with the bridge, so the bridge comes first.
    m_ui = std::make_shared<CWindowUi>(this);
    // A relative folder is made absolute at once, so a later change of the current folder cannot
    // move it.
    const QString workDir = WithTrailingSlash(
        options.workDir.isEmpty() ? QDir::currentPath() : QDir(options.workDir).absolutePath());
    m_core = CVantrelCore::Create(m_ui, workDir);
    if (!options.thumbnailDir.isEmpty())
        m_core->SetThumbnailDir(options.thumbnailDir);

    // The order of the steps is the program's start: menu and icons, caption,
    // notice line, grid, clipboard, folders, settings, then the splash.
    setWindowIcon(AppIcon());
    BuildMenu();
    setWindowTitle(Msg(Text::kCaption));
    BuildControls();
    m_notice->setText(Deciphered(StoredText::NoticeLine));
    m_grid->SetCore(m_core);
    m_grid->SetupGrid();

    // An input given at the start wins, and the clipboard is then not read at all. setEditText
    // below also updates m_strInput through editTextChanged, but it does not start the site
    // recognition.
    const QString input = options.input.isEmpty() ? InputFromClipboard(ReadClipboardText()) : options.input.trimmed();
    if (!input.isEmpty())
        m_input->setEditText(input);

    InitialiseSettings();
    setAcceptDrops(true);
}

CVantrelDlg::~CVantrelDlg()
{
    // Covers a window destroyed without being closed. After a normal close this is the second
    // call, so StopWorkers has to stand being repeated. The core and the bridge are still alive
    // here, as members go only after this body.
    StopWorkers();
}

void CVantrelDlg::InitialiseSettings()
{
    const QString workDir = m_core->WorkDir();
    Net::Init(workDir);
    // The save path is set up to three times and the last one wins: the work folder, then the
    // documents folder if the condition below holds and there is one, then slot 0 of the path
    // history if it is filled.
    SetSavePath(QDir::toNativeSeparators(workDir));
    if (m_options.perUserSettings || IsTemporaryFolder(workDir)) {
        // Settings in the user's configuration folder, or run from an
        // unpacked archive: photos go to the documents folder, while the
        // settings stay where they are.
        const QString documents = DocumentsSaveFolder();
        if (!documents.isEmpty())
            SetSavePath(QDir::toNativeSeparators(documents));
    }

    m_core->LoadSettings();
    // Must follow LoadSettings, or the copy would lack the stored history. Empty slots are skipped
    // below, so the drop-down lists get no blank entries.
    const SoftData settings = m_core->SoftDataSnapshot();
    for (int i = 0; i < SoftData::kHistorySlots; ++i) {
        const QString input = settings.HistoryEntry(History::Input, i);
        if (!input.isEmpty())
            m_input->Add(input);
        const QString path = settings.HistoryEntry(History::Path, i);
        if (!path.isEmpty())
            m_savePath->Add(path);
    }
    const QString lastPath = settings.HistoryEntry(History::Path, 0);
    if (!lastPath.isEmpty())
        SetSavePath(lastPath);
}

// Files the widget under its number for Control() and names it after that number: 7 gives
// "control7". Numbers must be unique, since a second widget with the same one would replace the
// first in the hash and the Apply methods could no longer reach the first.
void CVantrelDlg::RegisterControl(int id, QWidget *widget)
{
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    m_controls.insert(id, widget);
}

void CVantrelDlg::BuildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    m_notice = new QLabel(central);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    RegisterControl(IDC_NOTICE, m_notice);

    // Site, QQ sub-combo, input box and "获取相册".
    m_site = new QComboBox(central);
    m_site->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RegisterControl(IDC_SITE, m_site);
    m_qqSub = new QComboBox(central);
    m_qqSub->addItems({Msg(UiText::kQqSubQzone), Msg(UiText::kQqSubGroup), Msg(UiText::kQqSubWeibo)});
    RegisterControl(IDC_QQ_SUB, m_qqSub);
    m_input = new CComboBox2(central);
    m_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    RegisterControl(IDC_INPUT, m_input);
    m_getList = new QPushButton(Msg(Text::kGetList), central);
    RegisterControl(IDC_GET_LIST, m_getList);

    // The sub-combo and the input box share one strip: hiding the sub-combo
    // lets the input box take its place, showing it pushes the box's left
    // edge 3 pixels past the sub-combo's right edge.
    auto *inputStrip = new QHBoxLayout;
    inputStrip->setSpacing(3);
    inputStrip->addWidget(m_qqSub);
    inputStrip->addWidget(m_input, 1);

    auto *siteRow = new QHBoxLayout;
    siteRow->addWidget(new QLabel(Msg(UiText::kSiteLabel), central));
    siteRow->addWidget(m_site);
    siteRow->addSpacing(6);
    siteRow->addWidget(new QLabel(Msg(UiText::kInputLabel), central));
    siteRow->addLayout(inputStrip, 1);
    siteRow->addWidget(m_getList);

    // Save path, "设置", "打开", "下载".
    m_savePath = new CComboBox2(central);
    m_savePath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    RegisterControl(IDC_SAVE_PATH, m_savePath);
    auto *setPath = new QPushButton(Msg(UiText::kSetPath), central);
    RegisterControl(IDC_SET_PATH, setPath);
    auto *open = new QPushButton(Msg(UiText::kOpen), central);
    RegisterControl(IDC_OPEN, open);
    m_download = new QPushButton(Msg(Text::kDownload), central);
    m_download->setEnabled(false); // enabled by a list with albums
    RegisterControl(IDC_DOWNLOAD, m_download);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Msg(UiText::kSavePathLabel), central));
    pathRow->addWidget(m_savePath, 1);
    pathRow->addWidget(setPath);
    pathRow->addWidget(open);
    pathRow->addWidget(m_download);

    // The grid with its switches and links.
    m_gridBox = new QGroupBox(Msg(Text::kAlbumListCaption), central);
    RegisterControl(IDC_GRID_CAPTION, m_gridBox);
    m_grid = new CMyGridCtrl(m_gridBox);
    RegisterControl(IDC_GRID, m_grid);
    m_selectAll = new QCheckBox(Msg(UiText::kSelectAll), m_gridBox);
    RegisterControl(IDC_SELECT_ALL, m_selectAll);
    m_thumbnails = new QCheckBox(Msg(UiText::kThumbnails), m_gridBox);
    RegisterControl(IDC_THUMBNAILS, m_thumbnails);

    auto makeLink = [this](int id, const char *text, QWidget *parent) {
        auto *link = new QLabel(LinkHtml(Msg(text)), parent);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setProperty("link", true);
        RegisterControl(id, link);
        return link;
    };
    QLabel *find = makeLink(IDC_FIND, UiText::kFind, m_gridBox);
    QLabel *filter = makeLink(IDC_FILTER, UiText::kFilter, m_gridBox);
    QLabel *exportLink = makeLink(IDC_EXPORT, UiText::kExport, m_gridBox);
    m_endFilter = new QLabel(LinkHtml(Msg(UiText::kEndFilter)), m_gridBox);
    m_endFilter->setObjectName(QStringLiteral("endFilter"));
    m_endFilter->setTextFormat(Qt::RichText);
    m_endFilter->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_endFilter->hide();

    auto *gridTools = new QHBoxLayout;
    gridTools->addWidget(m_selectAll);
    gridTools->addWidget(m_thumbnails);
    gridTools->addStretch();
    gridTools->addWidget(find);
    gridTools->addWidget(filter);
    gridTools->addWidget(m_endFilter);
    gridTools->addWidget(exportLink);
    auto *gridLayout = new QVBoxLayout(m_gridBox);
    gridLayout->addWidget(m_grid, 1);
    gridLayout->addLayout(gridTools);

    // Status lines, the update link and the version line.
    QLabel *status1 = StatusLabel(central);
    RegisterControl(IDC_STATUS1, status1);
    QLabel *status2 = StatusLabel(central);
    RegisterControl(IDC_STATUS2, status2);
    m_updateLink = makeLink(IDC_UPDATE_LINK, UiText::kUpdateLink, central);
    m_updateLink->hide();
    QLabel *versionLine = StatusLabel(central);
    RegisterControl(IDC_VERSION_LINE, versionLine);

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(status1, 1);
    statusRow->addWidget(status2, 1);
    statusRow->addWidget(m_updateLink);
    statusRow->addWidget(versionLine);

    // The download panel shows once a download has started; the log pane
    // when the user asks for it.
    m_panel = new CDownloadPanel(central);
    m_panel->hide();
    m_logPane = new CLogPane(central);
    m_logPane->setMaximumHeight(140);
    m_logPane->hide();
    m_panelTimer = new QTimer(this);
    m_panelTimer->setInterval(kPanelIntervalMs);
    connect(m_panelTimer, &QTimer::timeout, this, &CVantrelDlg::OnPanelTick);

    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_notice);
    layout->addLayout(siteRow);
    layout->addLayout(pathRow);
    layout->addWidget(m_gridBox, 1);
    layout->addWidget(m_logPane);
    layout->addWidget(m_panel);
    layout->addLayout(statusRow);
    setMinimumSize(kMinimumSize);
    QSize start = kStartSize;
    if (const QScreen *shown = screen())
        start = start.boundedTo(shown->availableGeometry().size());
    resize(start);

    // What the controls hold is what the workers read.
    connect(m_site, &QComboBox::activated, this, &CVantrelDlg::OnSiteSelectionChanged);
    connect(m_qqSub, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_core->m_nQqSubSelection = index; });
    connect(m_input, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_core->m_strInput.set(text); });
    connect(m_input->lineEdit(), &QLineEdit::textEdited, this, &CVantrelDlg::RecognizeInput);
    connect(m_input, &CComboBox2::entryChosen, this, [this](const QString &text) {
        m_input->setEditText(text);
        RecognizeInput();
    });
    connect(m_savePath, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_core->m_strSavePath.set(text); });

    connect(m_getList, &QPushButton::clicked, this, &CVantrelDlg::OnGetListClicked);
    connect(m_download, &QPushButton::clicked, this, &CVantrelDlg::OnDownloadClicked);
    // Enter in the input box lists, as "获取相册" does; it never stops a list.
    connect(m_input->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_core->m_byGetListState == LIST_IDLE && m_getList->isEnabled())
            OnGetListClicked();
    });
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this, find] {
        if (find->isEnabled() && !m_grid->IsThumbnailMode())
            m_grid->OpenFind();
    });
    connect(m_endFilter, &QLabel::linkActivated, this, [this] { m_grid->ApplyFilter(QString()); });
    connect(m_grid, &CMyGridCtrl::filterChanged, this, &CVantrelDlg::UpdateGridCaption);
    connect(setPath, &QPushButton::clicked, this, &CVantrelDlg::OnSetPath);
    connect(open, &QPushButton::clicked, this, &CVantrelDlg::OnOpen);
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool ticked) { m_grid->SetAllSelected(ticked); });
    connect(m_thumbnails, &QCheckBox::clicked, this, &CVantrelDlg::OnThumbnailSwitch);
    connect(find, &QLabel::linkActivated, this, [this] { m_grid->OpenFind(); });
    connect(filter, &QLabel::linkActivated, this, [this] { m_grid->OpenFilter(); });
    connect(exportLink, &QLabel::linkActivated, this, [this] { m_grid->ExportCsv(); });
    connect(m_updateLink, &QLabel::linkActivated, this, [this] {
        if (!m_updateAddress.isEmpty())
            QDesktopServices::openUrl(QUrl(m_updateAddress));
    });

    connect(m_grid, &CMyGridCtrl::selectAllReset, this, [this] { m_selectAll->setChecked(false); });
    connect(m_grid, &CMyGridCtrl::findFilterEnabled, this, [find, filter](bool on) {
        find->setEnabled(on);
        filter->setEnabled(on);
    });
}

bool CVantrelDlg::IsReady() const
{
    return m_core->m_bReady == 1;
}

void CVantrelDlg::StopWorkers()
{
    // Only a busy state is replaced by the stop request; an idle one stays idle, so nothing is
    // marked as stopping when no work is running.
    if (m_core->m_byGetListState != LIST_IDLE)
        m_core->m_byGetListState = LIST_STOP_REQUESTED;
    if (m_core->m_byDownState != DOWN_IDLE) {
        m_core->m_byDownState = DOWN_STOP_REQUESTED;
        m_core->Pool().RequestStop();
    }
    m_ui->Detach();
}

void CVantrelDlg::closeEvent(QCloseEvent *event)
{
    // A quit in the middle of a run is asked first; one already told to
    // stop goes without a question.
    const bool busy = m_core->m_byGetListState == LIST_RUNNING || m_core->m_byDownState == DOWN_RUNNING
        || m_core->m_byDownState == DOWN_ALBUM_COMPLETE;
    if (busy && !m_ui->IsDetached() && !AskQuestion(Msg(Text::kQuitWhileBusy), Msg(Text::kPromptCaption))) {
        event->ignore();
        return;
    }
    // A running list or download is not waited for: it is told to stop and
    // loses its way back to the window.
    StopWorkers();
    if (m_splash)
        m_splash->close();
    event->accept();
}

// --- What the bridge carries ------------------------------------------------

void CVantrelDlg::ApplyText(int control, const QString &text)
{
    QWidget *widget = Control(control);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->text() != text)
            m_changedAt[control].start();
        button->setText(text);
        if (control == IDC_DOWNLOAD && text == Msg(Text::kStopDownload))
            DownloadStateChanged(true);
        else if (control == IDC_DOWNLOAD && m_downloadRunning)
            DownloadStateChanged(false);
    }
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);

    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setEditText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(label->property("link").toBool() ? LinkHtml(text) : text);
}

void CVantrelDlg::ApplyEnabled(int control, bool on)
{
    if (QWidget *widget = Control(control))
        widget->setEnabled(on);
}

void CVantrelDlg::ApplyVisible(int control, bool visible)
{
    if (QWidget *widget = Control(control))
        widget->setVisible(visible);
}

void CVantrelDlg::ApplyChecked(int control, bool checked)
{
    if (auto *box = qobject_cast<QAbstractButton *>(Control(control))) {
        // setChecked emits toggled; the blocker keeps a change that came over the bridge from
        // looking like the user's own to a listener.
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
}

void CVantrelDlg::ShowMessage(const QString &text, const QString &caption)
{
    ShowMessageBox(this, text, caption);
}

bool CVantrelDlg::AskQuestion(const QString &text, const QString &caption)
{
    return AskYesNoBox(this, text, caption);
}

QWebEngineProfile *CVantrelDlg::BrowserProfile()
{
    // Made at the first login and kept, so later login browsers share one profile and the cookie
    // stores are connected once.
    if (!m_browserProfile) {
        // Off the record: the core's cookie store is the one truth, and it
        // keeps the persistent cookies in the settings folder.
        m_browserProfile = new QWebEngineProfile(this);
        ConnectCookieStores(m_browserProfile);
    }
    return m_browserProfile;
}

void CVantrelDlg::OpenLoginBrowser(const QString &url)
{
    // The dialog lives on the stack and is gone when this returns, so it never outlives the
    // profile, which Qt requires to last longer than its pages.
    CDlgWebOpen browser(BrowserProfile(), url, this);
    browser.exec();
}

// --- The download panel -----------------------------------------------------

bool CVantrelDlg::JustChanged(int control) const
{
    const auto changed = m_changedAt.constFind(control);
    return changed != m_changedAt.constEnd() && changed->isValid() && changed->elapsed() < kButtonSettleMs;
}

// Only a start is held back: a stop click always stops.
void CVantrelDlg::OnDownloadClicked()
{
    if (m_core->m_byDownState == DOWN_IDLE) {
        if (JustChanged(IDC_DOWNLOAD))
            return;
        m_runSavePath = m_savePath->currentText().trimmed();
    }
    m_core->OnDownloadButton();
}

void CVantrelDlg::OnGetListClicked()
{
    m_core->OnGetListButton();
}

void CVantrelDlg::DownloadStateChanged(bool running)
{
    m_downloadRunning = running;
    if (running) {
        m_panel->Begin();
        m_panel->show();
        m_logPane->Clear();
        m_panelTimer->start();
        m_runCounts = Net::Counts();
        return;
    }
    m_panelTimer->stop();
    OnPanelTick();
    const QString counts = TransferCountsText(Net::CountsSince(m_runCounts));
    if (!counts.isEmpty())
        m_logPane->AddLines({counts});
    // The run got past its folder checks: the path it saved to is one the
    // user will want again.
    if (m_core->Meter()->Read().albumsTicked > 0 && !m_runSavePath.isEmpty())
        m_core->AddHistory(History::Path, m_runSavePath);
}

void CVantrelDlg::OnPanelTick()
{
    const CRunMeter::Figures figures = m_core->Meter()->Read();
    const bool current = figures.running && figures.position >= 0;
    const QString name = current ? m_core->m_vecPerList.At(figures.position).strName : QString();
    m_panel->Show(figures, name);
    if (current)
        m_grid->SetAlbumProgress(figures.position, QStringLiteral("%1/%2").arg(figures.albumDone).arg(figures.albumKnown));
    QStringList lines = m_core->Meter()->TakeLog();
    for (QString &line : lines)
        line.replace(u'\t', QStringLiteral("："));
    m_logPane->AddLines(lines);
}

void CVantrelDlg::OnAlbumEnded(const AlbumOutcome &outcome)
{
    OnPanelTick(); // the album's own log lines first
    m_grid->SetAlbumProgress(outcome.position, AlbumOutcomeText(outcome));
    if (!outcome.skipped.isEmpty())
        m_logPane->AddLines({outcome.name + QStringLiteral("：") + AlbumOutcomeText(outcome)});
}

void CVantrelDlg::UpdateGridCaption()
{
    const QString filter = m_grid->ActiveFilter();
    const int count = m_core->m_vecPerList.Count();
    m_endFilter->setVisible(!filter.isEmpty());
    m_gridBox->setTitle(filter.isEmpty()
                            ? QString::asprintf(Text::kAlbumListCount, count)
                            : QString::asprintf(UiText::kFilteredCount, count, m_grid->ShownAlbumCount()));
}

void CVantrelDlg::ClearAlbums()
{
    m_grid->ClearAlbums();
}

void CVantrelDlg::ShowAlbum(int position, const ST_PERLISTRECORD &record)
{
    m_grid->ShowAlbum(position, record);
}

void CVantrelDlg::RefreshAlbums()
{
    m_grid->RefreshAlbums();
}

QList<int> CVantrelDlg::SelectedAlbums() const
{
    return m_grid->SelectedAlbums();
}

void CVantrelDlg::SelectAllAlbums()
{
    // Setting the tick does not emit clicked, so the grid has to be told separately.
    m_selectAll->setChecked(true);
    m_grid->SetAllSelected(true);
}

void CVantrelDlg::AddHistoryEntry(int control, const QString &text)
{
    if (auto *combo = qobject_cast<CComboBox2 *>(Control(control)))
        combo->Add(text);
}

void CVantrelDlg::OpenFolder(const QString &path)
{
    // Paths in the save-path box use native separators and are turned back before the URL is made:
    // on Windows, C:\photos becomes C:/photos.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

// --- Control handlers -------------------------------------------------------

void CVantrelDlg::OnSiteSelectionChanged(int site)
{
    m_core->m_nListType = site;
    m_core->m_nSiteSelection = site;
    // Site 0 alone uses the sub-combo. Each call with site 0 resets it to QQ_SUB_QZONE, even if
    // site 0 was already chosen, so a caller that wants another entry must set it afterwards.
    if (site != 0) {
        m_qqSub->hide();
        return;
    }
    m_qqSub->setCurrentIndex(QQ_SUB_QZONE);
    m_qqSub->show();
}

void CVantrelDlg::RecognizeInput()
{
    const QString text = m_input->currentText();
    if (!HttpForm(text).contains(QLatin1String("http://")))
        return; // a bare number or name leaves the site choice alone
    const SiteChoice current{m_site->currentIndex(), m_qqSub->currentIndex()};
    const SiteChoice choice = RecogniseAddress(text, current);
    // The result is used as an index into the site list. While the list is still empty, count() is
    // 0 and even site 0 is refused, so the choice stays as it was.
    if (choice.site < 0 || choice.site >= m_site->count())
        return;
    // The order matters: OnSiteSelectionChanged resets the sub-combo for site 0, so the recognised
    // sub-entry is set last or it would be overwritten.
    m_site->setCurrentIndex(choice.site);
    OnSiteSelectionChanged(choice.site);
    if (choice.site == 0)
        m_qqSub->setCurrentIndex(choice.qqSub);
}

void CVantrelDlg::TakeInput(const QString &input)
{
    const QString text = input.trimmed();
    // An empty input leaves the box as it is, but the window is still brought to the front below.
    if (!text.isEmpty()) {
        m_input->setEditText(text);
        // Before the site list is there, the start-up recognises it.
        if (IsReady())
            RecognizeInput();
    }
    if (!isVisible())
        return; // the window appears, at the front, when it is ready
    // raise() does not restore a minimised window, so that has to happen first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void CVantrelDlg::SetSavePath(const QString &path)
{
    m_savePath->setEditText(path);
    // Looks redundant beside the editTextChanged handler, but that signal stays silent when the
    // box already holds the same text. Writing here makes the core match in that case too.
    m_core->m_strSavePath.set(path);
}

void CVantrelDlg::OnSetPath()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, Msg(Text::kChooseFolder), QDir::fromNativeSeparators(m_savePath->currentText()),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty result means the dialog was cancelled; the path and the history stay as they are.
    if (chosen.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(WithTrailingSlash(chosen));
    SetSavePath(path);
    // SetSavePath records nothing, so the history entry is added here, as in OnDropped.
    // InitialiseSettings takes its start path from that history.
    m_core->AddHistory(History::Path, path);
}

void CVantrelDlg::OnOpen()
{
    // While photos are being fetched the album being downloaded is the one
    // the user wants to look at.
    const QString running = m_core->Pool().RunningFolder();
    if (!running.isEmpty()) {
        OpenFolder(running);
        return;
    }
    // No folder is being downloaded into, so the path in the box is opened, without stray spaces
    // at its ends.
    OpenFolder(m_savePath->currentText().trimmed());
}

void CVantrelDlg::OnDropped(const QString &path)
{
    const QString folder = QDir::toNativeSeparators(DroppedSavePath(path));
    // An empty result means the dropped item gives no folder to save in, and the present path is
    // kept.
    if (folder.isEmpty())
        return;
    SetSavePath(folder);
    m_core->AddHistory(History::Path, folder);
}

void CVantrelDlg::dragEnterEvent(QDragEnterEvent *event)
{
    // Lets in anything with URLs, web addresses included; dropEvent then turns away what is not a
    // local file.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CVantrelDlg::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first item counts: of three dropped folders, the first is passed on and the others
    // are ignored.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    OnDropped(urls.first().toLocalFile());
    event->acceptProposedAction();
}

void CVantrelDlg::OnThumbnailSwitch(bool checked)
{
    // The box has already changed when clicked arrives. If the grid refuses the switch, the box is
    // put back: a refused tick (checked is true) ends unticked, with toggled held back by the
    // blocker.
    if (!m_grid->SwitchThumbnails(checked)) {
        const QSignalBlocker block(m_thumbnails);
        m_thumbnails->setChecked(!checked);
    }
}

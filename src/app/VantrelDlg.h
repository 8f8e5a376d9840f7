#pragma once

// The main window: the site and input boxes, the save path, the album grid
// and its switches, the status lines and the menu. It owns the core and the
// bridge the core's workers reach it through; workers never touch a widget.

#include "core/AlbumRecord.h"
#include "net/NetSession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

struct AlbumOutcome;
class CComboBox2;
class CDownloadPanel;
class CLogPane;
class CMyGridCtrl;
class CSplashScreenEx;
class CVantrelCore;
class CWindowUi;
struct LoginItem;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QWebEngineProfile;

class CVantrelDlg : public QMainWindow
{
    Q_OBJECT

public:
    struct Options {
        QString workDir;        // settings folder; empty: the current folder
        QString thumbnailDir;   // the thumbnail cache; empty: the settings folder's "tmp"
        // The settings are the user's own (not beside the program): photos
        // are saved to the documents folder unless the user chose a path.
        bool perUserSettings = false;
        // What the program was started with (an address from the desktop
        // menu or a file manager): it takes the clipboard's place in the
        // input box and picks its site once the site list is there.
        QString input;
        bool showSplash = true; // the splash while the start-up thread runs
    };

    explicit CVantrelDlg(const Options &options, QWidget *parent = nullptr);
    ~CVantrelDlg() override;

    // Shows the splash and starts the start-up thread; the window appears
    // (and becomes ready) when that thread has filled the site list.
    void Start();
    bool IsReady() const;

    // Closing: stops the workers through their state bytes and cuts the
    // bridge, without waiting for anything.
    void StopWorkers();

    std::shared_ptr<CVantrelCore> Core() const { return m_core; }
    CMyGridCtrl *Grid() const { return m_grid; }
    CComboBox2 *InputBox() const { return m_input; }
    CComboBox2 *SavePathBox() const { return m_savePath; }
    QComboBox *SiteCombo() const { return m_site; }
    QComboBox *QqSubCombo() const { return m_qqSub; }
    // A control by its number (core/Controls.h); null for an unknown one.
    QWidget *Control(int id) const { return m_controls.value(id); }
    // The menu items that are not options or logins.
    enum class MenuItem {
        DownSet,
        SaveSet,
        ExportDownloadFile,
        ExportThunderList,
        ImportDownloadFile,
        FileTool,
        Usage,
        Feedback,
        Enquiry,
        About,
        CustomLogin,
    };
    QAction *MenuAction(MenuItem item) const { return m_menuActions.value(item); }
    // The option toggle of an OPT_ bit.
    QAction *OptionAction(quint16 bit) const { return m_optionActions.value(bit); }
    // The login item with a UiText:: label.
    QAction *LoginAction(const char *text) const { return m_loginActions.value(QString::fromUtf8(text)); }
    QMenu *SettingsMenu() const { return m_settingsMenu; }
    // The download panel, the log pane and the item that shows the log.
    CDownloadPanel *Panel() const { return m_panel; }
    CLogPane *LogPane() const { return m_logPane; }
    QAction *LogAction() const { return m_logAction; }
    QLabel *EndFilterLink() const { return m_endFilter; }
    QWebEngineProfile *BrowserProfile();
    QString UpdateAddress() const { return m_updateAddress; }

    // --- What the bridge carries to the window (GUI thread) ----------------
    void ApplyText(int control, const QString &text);
    void ApplyEnabled(int control, bool on);
    void ApplyVisible(int control, bool visible);
    void ApplyChecked(int control, bool checked);
    void ShowMessage(const QString &text, const QString &caption);
    bool AskQuestion(const QString &text, const QString &caption);
    // The login browser, modal; returns when the user has closed it.
    void OpenLoginBrowser(const QString &url);
    void ClearAlbums();
    void ShowAlbum(int position, const ST_PERLISTRECORD &record);
    void RefreshAlbums();
    QList<int> SelectedAlbums() const;
    void SelectAllAlbums();
    void AddHistoryEntry(int control, const QString &text);
    void OpenFolder(const QString &path);
    // A ticked album is over: its progress cell and the log say how.
    void OnAlbumEnded(const AlbumOutcome &outcome);
    // The panel's regular look at the run meter (ten times a second while a
    // download runs): the bar, the current album's cell, the log.
    void OnPanelTick();

    // --- Control handlers --------------------------------------------------
    void OnSiteSelectionChanged(int site);
    // The address recognition of the input box.
    void RecognizeInput();
    // Input handed over by a later start of the program: into the input box
    // as a paste, and the window to the front.
    void TakeInput(const QString &input);
    void OnSetPath();
    void OnOpen();
    // A file or folder dropped on the window.
    void OnDropped(const QString &path);
    // Sets the save-path box (and what the workers read).
    void SetSavePath(const QString &path);

    // --- Menu handlers -----------------------------------------------------
    void OnDownSet();
    void OnSaveSet();
    void OnToggleOption(quint16 bit);
    // Check marks and enabled states, as the settings menu shows them.
    void UpdateSettingsMenu();
    void OnLogin(const LoginItem &item);
    void ShowAbout();

    // --- Start-up (GUI side of the start-up thread) -----------------------
    void OnStartupDone(const QStringList &siteNames);
    // The update information: the newest version text and the update
    // address; both empty when there is none.
    // checked: an update address was configured and answered; without it
    // the line shows only the version, never that it is the newest.
    void OnVersionInfo(const QString &newest, const QString &address, bool checked = false);

signals:
    // m_bReady went to 1.
    void ready();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildControls();
    void BuildMenu();
    void RegisterControl(int id, QWidget *widget);
    void InitialiseSettings();
    void FinishSplash();
    void OnThumbnailSwitch(bool checked);
    // A click on a button that changed its meaning (下载 / 终止下载) a
    // moment ago was meant for what it showed before: it is dropped.
    bool JustChanged(int control) const;
    void OnDownloadClicked();
    void OnGetListClicked();
    void DownloadStateChanged(bool running);
    void UpdateGridCaption();

    Options m_options;
    std::shared_ptr<CWindowUi> m_ui;
    std::shared_ptr<CVantrelCore> m_core;

    QLabel *m_notice = nullptr;
    QComboBox *m_site = nullptr;
    QComboBox *m_qqSub = nullptr;
    CComboBox2 *m_input = nullptr;
    QPushButton *m_getList = nullptr;
    CComboBox2 *m_savePath = nullptr;
    QPushButton *m_download = nullptr;
    QGroupBox *m_gridBox = nullptr;
    CMyGridCtrl *m_grid = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QCheckBox *m_thumbnails = nullptr;
    QLabel *m_updateLink = nullptr;
    QHash<int, QWidget *> m_controls;
    QMap<MenuItem, QAction *> m_menuActions;
    QHash<quint16, QAction *> m_optionActions;
    QHash<QString, QAction *> m_loginActions;
    QMenu *m_settingsMenu = nullptr;
    QWebEngineProfile *m_browserProfile = nullptr;
    QPointer<CSplashScreenEx> m_splash;
    QString m_updateAddress;

    CDownloadPanel *m_panel = nullptr;
    CLogPane *m_logPane = nullptr;
    QAction *m_logAction = nullptr;
    QLabel *m_endFilter = nullptr;
    QTimer *m_panelTimer = nullptr;
    QHash<int, QElapsedTimer> m_changedAt; // IDC_DOWNLOAD, IDC_GET_LIST: when their text changed
    bool m_downloadRunning = false;
    QString m_runSavePath; // the save path the running download was started with
    Net::TransferCounts m_runCounts; // the process's counts when the running download started
};

#pragma once

#include "support/FilesBelow.h"

// A core with a scripted front end and its settings in a temporary folder,
// for the download engine's tests. Site slot 0 is the current site.

#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "download/AddPhoto.h"
#include "support/ScriptedUi.h"
#include "support/WriteFile.h"
#include "PrintQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct Photo {
    QString url;
    QString description;
};

class DownloadFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_ui = std::make_shared<ScriptedUi>();
        m_wnd = CVantrelCore::Create(m_ui, Path("work/"));
        QDir().mkpath(Path("work/"));
        m_wnd->LoadSettings();
        m_wnd->m_bReady = 1;
        m_wnd->m_nListType = 0;
    }

    // A path inside the test's temporary folder.
    QString Path(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    void ChangeSaveSet(const std::function<void(SaveSet &)> &change)
    {
        m_wnd->ModifySoftData([&](SoftData &data) {
            SaveSet set = data.GetSaveSet(0);
            change(set);
            data.SetSaveSet(0, set);
        });
    }
    void ChangeDownSet(const std::function<void(DownSet &)> &change)
    {
        m_wnd->ModifySoftData([&](SoftData &data) {
            DownSet set = data.GetDownSet(0);
            change(set);
            data.SetDownSet(0, set);
        });
    }

    int AddAlbum(const QString &name, qint32 extra1 = 0, qint32 extra2 = 0)
    {
        ST_PERLISTRECORD r;
        r.strName = name;
        r.nExtra1 = extra1;
        r.nExtra2 = extra2;
        return m_wnd->m_vecPerList.AddPerListRecord(r) - 1;
    }

    // Starts an album as the driver does: an empty list in folder.
    void BeginAlbum(const QString &folder)
    {
        m_wnd->m_photoList.ClearEntries();
        m_wnd->m_photoList.folder = folder;
        m_wnd->m_byDownState = DOWN_RUNNING;
    }

    // Adds photos the way a reader does: stops when the album is complete.
    void AddPhotos(int position, const QList<Photo> &photos)
    {
        for (const Photo &p : photos) {
            AddPhoto(*m_wnd, p.url, p.description, QString(), position);
            if (DownloadStopRequested(*m_wnd))
                return;
        }
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteAll(const QString &path, const QByteArray &bytes)
    {
        ASSERT_TRUE(WriteFile(path, bytes)) << path.toStdString();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<ScriptedUi> m_ui;
    std::shared_ptr<CVantrelCore> m_wnd;
};


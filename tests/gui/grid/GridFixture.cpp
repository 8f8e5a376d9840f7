/*
 * Builds the core and the grid before each test and takes the grid down first afterwards. An album
 * goes into the core's list and is then shown in the grid under its zero-based position there, so
 * both sides agree on it. The waits run the event loop, because calls queued for this thread
 * arrive only while it turns.
 */
#include "GridFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

void GridTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_ui = std::make_shared<ScriptedUi>();
    m_core = CVantrelCore::Create(m_ui, m_dir.path());
    m_grid = std::make_unique<TestGrid>();
    m_grid->SetCore(m_core);
    m_grid->resize(900, 500);
}

void GridTest::TearDown()
{
    // The grid goes while its core still exists; the wait then covers work the core has left.
    m_grid.reset();
    EXPECT_TRUE(m_core->WaitIdle(20000));
}

int GridTest::AddAlbum(const QString &name, const QString &coverUrl, int count, quint32 flags)
{
    ST_PERLISTRECORD record;
    record.strName = name;
    record.strCoverUrl = coverUrl;
    record.nPicCount = count;
    record.nFlags = flags;
    const int position = m_core->m_vecPerList.AddPerListRecord(record) - 1;
    m_grid->ShowAlbum(position, m_core->m_vecPerList.At(position));
    return position;
}

void GridTest::AddAlbums(int n)
{
    for (int i = 1; i <= n; ++i)
        AddAlbum(QStringLiteral("Album %1").arg(i));
}

bool GridTest::SwitchAndWait(bool thumbnails)
{
    if (!m_grid->SwitchThumbnails(thumbnails))
        return false;
    return WaitFor([this] { return m_grid->ThumbnailState() == 0; });
}

QStringList GridTest::RowTexts(int row) const
{
    QStringList texts;
    for (int c = 0; c < 6; ++c)
        texts << m_grid->CellText(row, c);
    return texts;
}

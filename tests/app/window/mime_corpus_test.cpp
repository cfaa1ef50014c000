// Real mail read as MIME: every message of the corpus goes through a poll of a display instance
// whose "Plovix.cfg" turns MIME reading on, and each row and each body is checked against what
// Python's email package reads in the same file, or against the values checked by hand beside
// the corpus where the window shows more than Python.
#include "app/spool/spool_files.h"
#include "tests/app/window/display_instance_fixture.h"
#include "tests/platform/temp_folder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const QRegularExpression LineEnd("\r\n|\r|\n");
const QRegularExpression TrailingBlankLines("(\r\n|\r|\n)([ \t]*(\r\n|\r|\n))*$");

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(PVX_MIME_CORPUS))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// One JSON object per line, keyed by the file's name relative to the corpus (the name it gives,
// when that is relative already).
std::map<std::string, QJsonObject> jsonLines(const QByteArray& text) {
    std::map<std::string, QJsonObject> objects;
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const fs::path file = object.value("file").toString().toStdString();
        objects[file.is_absolute() ? fs::relative(file, PVX_MIME_CORPUS).string() : file.string()] = object;
    }
    return objects;
}

std::map<std::string, QJsonObject> pythonReading(const std::vector<std::string>& files) {
    QProcess python;
    QStringList arguments{PVX_PYTHON_REFERENCE};
    for (const std::string& file : files)
        arguments << QString::fromStdString(file);
    python.start(PVX_PYTHON, arguments);
    const bool finished = python.waitForFinished(50000);
    EXPECT_TRUE(finished) << "Python's reading of the corpus did not end within 50 s";
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return jsonLines(python.readAllStandardOutput());
}

std::map<std::string, QJsonObject> checkedByHand() {
    return jsonLines(QByteArray::fromStdString(ReadBytes(PVX_MIME_EXPECTED)));
}

QStringList linesOf(const QString& text) {
    return text.split(LineEnd);
}

class MimeCorpusTest : public DisplayInstanceTest {
  protected:
    void SetUp() override {
        DisplayInstanceTest::SetUp();
        WriteBytes(folder + "/Plovix.cfg", "[Mail]\r\nMimeDecoding=1\r\n");
    }

    QString shownBody(int row) {
        click(row);
        return QString::fromStdString(shown());
    }
};

TEST_F(MimeCorpusTest, RowsAndBodiesReadAsPythonReadsThem) {
    const std::vector<std::string> files = corpusFiles();
    ASSERT_GE(files.size(), 40U);
    for (std::size_t i = 0; i < files.size(); ++i)
        // As a delivery spools it: a mail with LF line ends keeps them, inside one line.
        SpoolMessage(files[i], 0, messageFile(static_cast<int>(i + 1)));
    writeCounter(files.size());
    const std::map<std::string, QJsonObject> python = pythonReading(files);
    const std::map<std::string, QJsonObject> byHand = checkedByHand();
    startDisplayInstance();
    // A poll of many messages lists them in slices as the event loop comes round.
    ASSERT_TRUE(QTest::qWaitFor([] { return LastShownNumber >= MessageCount; }, 60000));
    ASSERT_EQ(form->ListView1->topLevelItemCount(), static_cast<int>(files.size()));

    int bodiesCompared = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::relative(files[i], PVX_MIME_CORPUS).string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(python.contains(name));
        const QJsonObject& reference = python.at(name);
        const QJsonObject hand = byHand.contains(name) ? byHand.at(name) : QJsonObject();
        const QTreeWidgetItem* row = form->ListView1->topLevelItem(static_cast<int>(i));
        const char* columns[] = {"from", "subject", "to"};
        for (int column = 0; column < 3; ++column) {
            const QJsonValue expected = hand.contains(columns[column]) ? hand.value(columns[column])
                                                                       : reference.value(columns[column]);
            // Where Python gives up on a header, only a value checked by hand counts.
            if (!expected.isString()) continue;
            EXPECT_EQ(row->text(column).toStdString(), expected.toString().toStdString()) << columns[column];
        }

        // The body's first lines: Python's text/plain, or the text checked by hand.
        QStringList expected;
        if (hand.contains("body") && !hand.value("body").isString()) continue;
        if (hand.contains("body"))
            expected = linesOf(hand.value("body").toString());
        else if (reference.value("plain").isString())
            // The first lines of the text; blank lines at its end are no text.
            expected = linesOf(reference.value("plain").toString().replace(TrailingBlankLines, "")).mid(0, 5);
        else
            continue;
        const QStringList shown = linesOf(shownBody(static_cast<int>(i)));
        ASSERT_GE(shown.size(), expected.size());
        EXPECT_EQ(shown.mid(0, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
        ++bodiesCompared;
    }
    // Most of the corpus has a plain text part: a reading that found none would compare nothing.
    EXPECT_GE(bodiesCompared, static_cast<int>(files.size()) / 2);
    EXPECT_TRUE(errors.empty());
}

} // namespace

// Saving pages as CSV and JSON through the real window: cells with commas, quotes, line ends and
// non-ASCII text come back as they were, the format follows the filter or the typed extension,
// and the choice is offered first next time, also after a restart.
#include "WindowHarness.h"
#include "shell/ui/ResultTable.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace uvv::test {
namespace {

// The fields of RFC 4180 records, read back: quoted fields may hold commas, doubled quotes and
// line ends. Empty when the text is not well formed CSV.
std::optional<QList<QStringList>> parseCsv(const QString& text) {
    QList<QStringList> records;
    QStringList fields;
    QString field;
    qsizetype i = 0;
    bool atFieldStart = true;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (atFieldStart && c == u'"') {
            ++i;
            while (true) {
                if (i >= text.size()) return std::nullopt;
                if (text.at(i) == u'"') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
            atFieldStart = false;
            continue;
        }
        if (c == u',') {
            fields << field;
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == u'\r') {
            if (i + 1 >= text.size() || text.at(i + 1) != u'\n') return std::nullopt;
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
            atFieldStart = true;
            i += 2;
        } else {
            if (c == u'"' || c == u'\n') return std::nullopt;  // only inside quotes
            field += c;
            atFieldStart = false;
            ++i;
        }
    }
    if (!fields.isEmpty() || !field.isEmpty()) return std::nullopt;  // the last record ends in CR LF
    return records;
}

// A cell text holding everything CSV and JSON must carry through.
const QString kAwkward = QStringLiteral("a, \"quoted\" bit\nnext line ü€ 🙂");

class ExportWindowTest : public ::testing::Test {
public:
    template <class T>
    T* find(const char* name) {
        T* widget = w.find<T>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Saves the page in front to `name` in the folder, with the dialog's filter `filterIndex`
    // (0-based; -1: the one the dialog offered), and gives the file's text.
    QString save(const QString& name, int filterIndex = -1) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        w.fileDialogs.choices.push_back(path);
        w.fileDialogs.filterChoices.push_back(filterIndex);
        w.clickAndSettle(find<QToolButton>("SaveToFile"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
        return QString::fromUtf8(file.readAll());
    }
    // The table as the page shows it: captions and every cell.
    static std::pair<QStringList, QList<QStringList>> shown(const QTreeWidget* table) {
        QStringList captions;
        for (int c = 0; c < table->columnCount(); ++c) captions << table->headerItem()->text(c);
        QList<QStringList> rows;
        for (int r = 0; r < table->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->topLevelItem(r)->text(c);
            rows << cells;
        }
        return {captions, rows};
    }

    WindowHarness w;
    QTemporaryDir dir;
};

struct TablePage {
    int page;
    const char* table;
    QString tool;
    QString fileBase;
    QList<QStringList> rows;
    QStringList numberColumns;
    std::function<void(ExportWindowTest&)> inputs;
    QJsonObject expectedInputs;
};

TEST_F(ExportWindowTest, TablePagesSaveAsCsvAndJsonCellForCell) {
    const TablePage pages[] = {
        {4, "PINGLV", QStringLiteral("Ping"), QStringLiteral("ping"),
         {{QStringLiteral("198.18.0.1"), QStringLiteral("32"), QStringLiteral("7"),
           QStringLiteral("64"), kAwkward},
          {QStringLiteral("198.18.0.1"), QStringLiteral("0"), QStringLiteral("0"),
           QStringLiteral("0"), QStringLiteral("Network Unreachable")}},
         {QStringLiteral("Bytes"), QStringLiteral("MS"), QStringLiteral("TTL")},
         [](ExportWindowTest& t) {
             t.find<QComboBox>("HostNameBox")->setEditText(QStringLiteral("gw, \"ü\""));
             t.find<QLineEdit>("PingTimes")->setText(QStringLiteral("2"));
             t.find<QLineEdit>("PingText")->setText(QStringLiteral("PING"));
         },
         QJsonObject{{QStringLiteral("Ping Host"), QStringLiteral("gw, \"ü\"")},
                     {QStringLiteral("Number Of Ping Times"), QStringLiteral("2")},
                     {QStringLiteral("Ping Text Sent"), QStringLiteral("PING")}}},
        {7, "PORTSCANLV", QStringLiteral("Port Scanner"), QStringLiteral("portscan"),
         {{QStringLiteral("22"), QStringLiteral("Open"), kAwkward},
          {QStringLiteral("23"), QStringLiteral("Closed"), QString()}},
         {QStringLiteral("Port")},
         [](ExportWindowTest& t) {
             t.find<QLineEdit>("ScanBeginPort")->setText(QStringLiteral("22"));
             t.find<QLineEdit>("ScanEndPort")->setText(QStringLiteral("23"));
             t.find<QRadioButton>("ScanRemotePorts")->setChecked(true);
             t.find<QLineEdit>("PortScanIP")->setText(QStringLiteral("198.18.0.9"));
         },
         QJsonObject{{QStringLiteral("Beginning Port"), QStringLiteral("22")},
                     {QStringLiteral("Ending Port"), QStringLiteral("23")},
                     {QStringLiteral("Scan Type"), QStringLiteral("Remote")},
                     {QStringLiteral("Scan Host Address"), QStringLiteral("198.18.0.9")}}},
        {1, "DNSLV", QStringLiteral("DNS"), QStringLiteral("dnsquery"),
         {{QStringLiteral("bücher.example"), QStringLiteral("TXT"), kAwkward},
          {QStringLiteral("example"), QStringLiteral("A"), QStringLiteral("198.18.0.7")}},
         {},
         [](ExportWindowTest& t) {
             t.find<QComboBox>("HostNameBox")->setEditText(QStringLiteral("bücher.example"));
             t.find<QComboBox>("DNSServer")->setEditText(QStringLiteral("198.18.0.53"));
         },
         QJsonObject{{QStringLiteral("Hostname Queried For"), QStringLiteral("bücher.example")},
                     {QStringLiteral("DNS Server Used"), QStringLiteral("198.18.0.53")}}},
    };
    for (const TablePage& p : pages) {
        SCOPED_TRACE(p.tool.toStdString());
        w.selectTool(p.page);
        p.inputs(*this);
        auto* table = find<QTreeWidget>(p.table);
        table->clear();
        for (const QStringList& row : p.rows) new QTreeWidgetItem(table, row);
        const auto [captions, rows] = shown(table);

        // CSV: the filter decides; every record reads back as the table.
        const QString csv = save(p.fileBase + QStringLiteral("-export"), 1);
        ASSERT_TRUE(csv.startsWith(captions.join(u',') + QStringLiteral("\r\n")))
            << csv.toStdString();
        const std::optional<QList<QStringList>> records = parseCsv(csv);
        ASSERT_TRUE(records.has_value()) << csv.toStdString();
        EXPECT_EQ(records->value(0), captions);
        EXPECT_EQ(records->mid(1), rows);
        EXPECT_TRUE(csv.contains(QStringLiteral("\"a, \"\"quoted\"\" bit\nnext line ü€ 🙂\"")));

        // JSON: the typed extension decides, whatever the filter.
        const QString json = save(p.fileBase + QStringLiteral(".JSON"), 0);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        const QJsonObject o = doc.object();
        EXPECT_EQ(o.value(u"program").toString(), QStringLiteral("DOD Uvazeza Vuvor"));
        EXPECT_EQ(o.value(u"version").toString(), QStringLiteral("4.0.6"));
        EXPECT_EQ(o.value(u"tool").toString(), p.tool);
        const QDateTime saved = QDateTime::fromString(o.value(u"saved").toString(), Qt::ISODate);
        EXPECT_TRUE(saved.isValid()) << o.value(u"saved").toString().toStdString();
        EXPECT_LT(std::abs(saved.secsTo(QDateTime::currentDateTime())), 120);
        for (auto it = p.expectedInputs.begin(); it != p.expectedInputs.end(); ++it)
            EXPECT_EQ(o.value(u"inputs").toObject().value(it.key()), it.value())
                << it.key().toStdString();
        QStringList columns;
        for (const QJsonValue& c : o.value(u"columns").toArray()) columns << c.toString();
        EXPECT_EQ(columns, captions);
        const QJsonArray jsonRows = o.value(u"rows").toArray();
        ASSERT_EQ(jsonRows.size(), rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonObject row = jsonRows.at(r).toObject();
            EXPECT_EQ(row.keys().size(), captions.size());
            for (qsizetype c = 0; c < captions.size(); ++c) {
                const QString& caption = captions.at(c);
                const QString& cell = rows.at(r).at(c);
                const QJsonValue value = row.value(caption);
                if (cell.isEmpty())
                    EXPECT_TRUE(value.isNull()) << caption.toStdString();
                else if (p.numberColumns.contains(caption))
                    EXPECT_EQ(value, QJsonValue(cell.toDouble())) << caption.toStdString();
                else
                    EXPECT_EQ(value, QJsonValue(cell)) << caption.toStdString();
            }
        }
        EXPECT_FALSE(o.contains(u"lines"));
    }
}

TEST_F(ExportWindowTest, TheWhoisTextSavesAsNumberedLinesAndAsJsonLines) {
    w.selectTool(5);
    find<QComboBox>("WhoisServer")->setEditText(QStringLiteral("whois.example"));
    find<QLineEdit>("WhoisDomain")->setText(QStringLiteral("bücher.example"));
    find<QPlainTextEdit>("txtWhois")->setPlainText(QStringLiteral("Domain: bücher, \"x\"\n\nEnd"));

    EXPECT_EQ(save(QStringLiteral("whois.csv")),
              QStringLiteral("Line,Text\r\n1,\"Domain: bücher, \"\"x\"\"\"\r\n2,\r\n3,End\r\n"));

    const QString json = save(QStringLiteral("whois"), 2);
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o.value(u"tool").toString(), QStringLiteral("Whois"));
    EXPECT_EQ(o.value(u"inputs").toObject(),
              (QJsonObject{{QStringLiteral("Whois Server"), QStringLiteral("whois.example")},
                           {QStringLiteral("Whois Domain"), QStringLiteral("bücher.example")}}));
    EXPECT_EQ(o.value(u"lines").toArray(),
              (QJsonArray{QStringLiteral("Domain: bücher, \"x\""), QString(), QStringLiteral("End")}));
    EXPECT_FALSE(o.contains(u"rows"));
    EXPECT_FALSE(o.contains(u"columns"));
    // The text report is as it always was.
    EXPECT_TRUE(save(QStringLiteral("whois.txt"))
                    .contains(QStringLiteral("Whois Domain: bücher.example\r\n\r\n"
                                             "Domain: bücher, \"x\"\r\n\r\nEnd\r\n\r\n#")));
}

TEST_F(ExportWindowTest, TheQuoteAndTimePageNamesBothServersAsItsInputs) {
    w.selectTool(8);
    find<QComboBox>("QODServer")->setEditText(QStringLiteral("qod.example"));
    find<QPlainTextEdit>("QODText")->setPlainText(QStringLiteral("A quote."));
    find<QComboBox>("TimeServer")->setEditText(QStringLiteral("time.example"));
    const QJsonObject o = QJsonDocument::fromJson(save(QStringLiteral("q.json")).toUtf8()).object();
    EXPECT_EQ(o.value(u"inputs").toObject(),
              (QJsonObject{{QStringLiteral("QoD Server Queried"), QStringLiteral("qod.example")},
                           {QStringLiteral("Time Server Queried"), QStringLiteral("time.example")}}));
    EXPECT_TRUE(o.value(u"lines").toArray().contains(QJsonValue(QStringLiteral("A quote."))));
}

TEST_F(ExportWindowTest, ReportsAndExportsKeepTheTextAsReceivedWhereTheTableShowsItsControls) {
    w.selectTool(7);
    auto* table = find<QTreeWidget>("PORTSCANLV");
    auto* row = new QTreeWidgetItem(table, {QStringLiteral("22"), QStringLiteral("Open")});
    const QString received = QStringLiteral("SSH\x1b[2J\u202Eevil");
    SetCellText(row, 2, received);
    EXPECT_FALSE(row->text(2).contains(QChar(0x1b)));
    EXPECT_FALSE(row->text(2).contains(QChar(0x202E)));
    EXPECT_TRUE(save(QStringLiteral("r.txt")).contains(QStringLiteral("22\tOpen\t") + received + u'\t'));
    EXPECT_TRUE(save(QStringLiteral("r.csv")).contains(QStringLiteral("22,Open,") + received));
    const QJsonObject o = QJsonDocument::fromJson(save(QStringLiteral("r.json")).toUtf8()).object();
    EXPECT_EQ(o.value(u"rows").toArray().at(0).toObject().value(u"Response").toString(), received);
}

TEST_F(ExportWindowTest, TheFormatLastWrittenIsOfferedFirstAndSurvivesARestart) {
    w.selectTool(4);
    save(QStringLiteral("first.txt"));
    ASSERT_EQ(w.fileDialogs.requests.size(), 1);
    const FileDialogRequest first = w.fileDialogs.requests.last();
    EXPECT_EQ(first.filters, (QStringList{QStringLiteral("Text Files (*.txt)"),
                                          QStringLiteral("CSV Files (*.csv)"),
                                          QStringLiteral("JSON Files (*.json)")}));
    EXPECT_EQ(first.filterIndex, 0);
    EXPECT_EQ(first.defaultSuffix, QStringLiteral("txt"));

    // A typed ".csv" under the text filter writes CSV, and CSV is offered next.
    EXPECT_TRUE(save(QStringLiteral("second.csv"), 0).startsWith(QStringLiteral("IP Address,")));
    save(QStringLiteral("third"));
    EXPECT_EQ(w.fileDialogs.requests.last().filterIndex, 1);
    EXPECT_EQ(w.fileDialogs.requests.last().defaultSuffix, QStringLiteral("csv"));

    // A cancelled dialog changes nothing.
    w.fileDialogs.choices.push_back(QString());
    w.clickAndSettle(find<QToolButton>("SaveToFile"));
    save(QStringLiteral("fourth.json"));
    w.close();
    ASSERT_TRUE(w.settle());

    WindowHarness again(w.settingsFile);
    again.selectTool(4);
    again.fileDialogs.choices.push_back(QString());
    again.clickAndSettle(again.find<QToolButton>(QStringLiteral("SaveToFile")));
    ASSERT_EQ(again.fileDialogs.requests.size(), 1);
    EXPECT_EQ(again.fileDialogs.requests.last().filterIndex, 2);
    EXPECT_EQ(again.fileDialogs.requests.last().defaultSuffix, QStringLiteral("json"));
}

}  // namespace
}  // namespace uvv::test

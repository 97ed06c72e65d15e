// The page forms of the TCP query and localhost pages, the About box and the icon resources.
#include "shell/core/AppInfo.h"
#include "shell/ui/Icons.h"
#include "app/AboutBox.h"
#include "localinfo/ui/LocalInfoPage.h"
#include "platform/Prompts.h"
#include "tcpquery/ui/FingerPage.h"
#include "tcpquery/ui/PortScannerPage.h"
#include "tcpquery/ui/QuoteTimePage.h"
#include "tcpquery/ui/WhoisPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "support/FakeShell.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace uvv {
namespace {

// One named control of a page: its class, the frame or group box it sits in, its caption or
// initial text (a table's header labels joined by "|"), tool tip and layout code ("" = none).
struct Control {
    const char* name;
    const char* kind;
    const char* parent;
    const char* text;
    const char* toolTip;
    const char* tag;
};

struct PageForm {
    const char* title;
    std::function<void(QWidget*)> setup;
    std::vector<Control> controls;
    std::vector<const char*> labels;  // static captions
};

constexpr const char* kFrame = "UtilFrame";

test::FakeShell& shell() {
    static test::FakeShell s;
    return s;
}

// Puts a page controller, and with it the page's form, onto a frame; the frame owns both.
template <class P>
void setupPage(QWidget* frame) {
    new P(shell(), frame, frame);
}

std::vector<PageForm> pages() {
    return {
        {"Whois Utility",
         setupPage<WhoisPage>,
         {
             {"Frame3", "QGroupBox", kFrame, "", "", ""},
             {"WhoisDomain", "QLineEdit", "Frame3", "", "Specify Domain To Query", ""},
             {"WhoisServer", "QComboBox", "Frame3", "", "Select Whois Server To Query", ""},
             {"WhoisButton", "QPushButton", kFrame, "Query &Whois Server", "Start Whois Query", "WT"},
             {"txtWhois", "QPlainTextEdit", kFrame, "", "Whois Query Results", "R"},
         },
         {"Whois Server To Query:", "Domain To Query For: "}},
        {"Finger Utility",
         setupPage<FingerPage>,
         {
             {"FingerButton", "QPushButton", kFrame, "&Finger User", "Start The Finger Operation", "WT"},
             {"FingerText", "QPlainTextEdit", kFrame, "", "Finger Results", "R"},
             {"Frame1", "QGroupBox", kFrame, "Enter Complete E-Mail Address To Finger",
              "Complete E-Mail Address To Finger", ""},
             {"FingerQuery", "QLineEdit", "Frame1", "", "", ""},
         },
         {}},
        {"Port Scanner Utility",
         setupPage<PortScannerPage>,
         {
             {"Frame6", "QGroupBox", kFrame, "", "", ""},
             {"TOProgress", "QProgressBar", "Frame6", "", "Timeout Indicator", ""},
             {"PScanMS", "QLineEdit", "Frame6", ".5", "Time To Check Each Port in Seconds", ""},
             {"PortScanIP", "QLineEdit", "Frame6", "", "The Remote IP Address To Scan", ""},
             {"ScanEndPort", "QLineEdit", "Frame6", "65530", "Ending Port Number To Scan", ""},
             {"ScanBeginPort", "QLineEdit", "Frame6", "1", "Beginning Port Number To Scan", ""},
             {"ScanRemotePorts", "QRadioButton", "Frame6", "Remote", "Select Remote Scan", ""},
             {"ScanLocalPorts", "QRadioButton", "Frame6", "Local", "Select Local Machine Scan", ""},
             {"PortScanParallel", "QCheckBox", "Frame6", "Scan In Parallel",
              "Try Many Ports At Once, Each Within The Timeout", ""},
             {"ScanPortsButton", "QPushButton", kFrame, "Start", "Start Port Scan Operation",
              "StartButton"},
             {"ScanPortsStopButton", "QPushButton", kFrame, "Stop", "Stop Port Scan Operation",
              "StopButton"},
             {"PORTSCANLV", "QTreeWidget", kFrame, "Port|Status|Response|Service",
              "Port Scan Results, Double-Click To Copy Row Data To Windows Clipboard", "R"},
         },
         {"Timeout", "To", "Scan Port Numbers "}},
        {"Quote of the Day / Time Query",
         setupPage<QuoteTimePage>,
         {
             {"Frame4", "QGroupBox", kFrame, "Quote of the Day (QoD)", "", "R"},
             {"GetQOD", "QPushButton", "Frame4", "", "Get Qoute Of The Day", ""},
             {"QODText", "QPlainTextEdit", "Frame4", "", "QoD Query Results", "R"},
             {"QODServer", "QComboBox", "Frame4", "", "Select QoD Server To Query", ""},
             {"QODLabel", "QLabel", "Frame4", "", "", ""},
             {"Frame5", "QGroupBox", kFrame, "Time Query", "", ""},
             {"UpdateTime", "QPushButton", "Frame5", "&Update System Time",
              "Update Your System's Time With The UTC Time Returned (Adjusted For Locale Setting "
              "In Windows)",
              ""},
             {"TimeText", "QLineEdit", "Frame5", "",
              "UTC (Universal Time Coordinated) Returned By The Time Server", ""},
             {"TimeServer", "QComboBox", "Frame5", "", "Select Time Server To Query", ""},
             {"GetTime", "QPushButton", "Frame5", "", "Get Current UTC (Universal Time Coordinated)",
              ""},
             {"TimeLabel", "QLabel", "Frame5", "", "", ""},
         },
         {"QoD Server To Query:", "UTC Time Value Returned:", "Time Server To Query:"}},
        {"Localhost Information (Your Machine)",
         setupPage<LocalInfoPage>,
         {
             {"NetBiosButton", "QPushButton", kFrame, "&NetBIOS",
              "Retrieve NetBIOS Information For A Certain Machine", "WL2NH"},
             {"LIRefresh", "QPushButton", kFrame, "&Refresh Local Information",
              "Refresh Local Information", "WT2"},
             {"LILV", "QTreeWidget", kFrame, "Item|Value",
              "Local Information Results, Double-Click To Copy Row Data To Windows Clipboard", "R"},
         },
         {}},
    };
}

// The caption or initial text a person sees on the control.
QString visibleText(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        QStringList headers;
        for (int i = 0; i < t->columnCount(); ++i) headers << t->headerItem()->text(i);
        return headers.join(QLatin1Char('|'));
    }
    return {};
}

class PageFormTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        page_ = pages().at(static_cast<std::size_t>(GetParam()));
        frame_ = std::make_unique<QGroupBox>(QString::fromUtf8(page_.title));
        frame_->setObjectName(QStringLiteral("UtilFrame_%1").arg(GetParam() + 5));
        frame_->setGeometry(4, 4, 450, 318);
        page_.setup(frame_.get());
    }

    QWidget* control(const char* name) const {
        return frame_->findChild<QWidget*>(QString::fromLatin1(name));
    }

    PageForm page_;
    std::unique_ptr<QGroupBox> frame_;
};

TEST_P(PageFormTest, EveryControlHasItsKindPlaceCaptionToolTipAndLayoutCode) {
    for (const Control& c : page_.controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.kind);
        const QObject* expectedParent =
            QLatin1String(c.parent) == QLatin1String(kFrame) ? frame_.get() : control(c.parent);
        EXPECT_EQ(w->parent(), expectedParent);
        EXPECT_EQ(visibleText(w), QString::fromUtf8(c.text));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.toolTip));
        const QVariant tag = w->property("Tag");
        if (*c.tag == '\0')
            EXPECT_FALSE(tag.isValid()) << tag.toString().toStdString();
        else
            EXPECT_EQ(tag.toString(), QString::fromLatin1(c.tag));
    }
}

TEST_P(PageFormTest, StaticCaptionsArePresent) {
    const auto labels = frame_->findChildren<QLabel*>();
    for (const char* caption : page_.labels) {
        SCOPED_TRACE(caption);
        const bool found = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->text() == QString::fromUtf8(caption) && l->textFormat() == Qt::PlainText;
        });
        EXPECT_TRUE(found);
    }
}

TEST_P(PageFormTest, ControlsSitInsideTheFrameBelowItsTitle) {
    // The page keeps its own title strip free and stays inside the 450 x 318 frame.
    const QRect area(0, 18, 450, 318 - 18);
    for (QWidget* w : frame_->findChildren<QWidget*>()) {
        if (w->parentWidget() != frame_.get()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(area.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
    }
    for (const Control& c : page_.controls) {
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        QWidget* parent = w->parentWidget();
        EXPECT_TRUE(QRect(QPoint(0, 0), parent->size()).contains(w->geometry())) << c.name;
    }
}

TEST_P(PageFormTest, TablesAreReportListsAndTextBoxesAreReadOnlyPlainText) {
    for (auto* table : frame_->findChildren<QTreeWidget*>()) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_FALSE(table->rootIsDecorated());
        EXPECT_TRUE(table->uniformRowHeights());
        EXPECT_FALSE(table->isHeaderHidden());
        EXPECT_EQ(table->topLevelItemCount(), 0);
    }
    for (auto* box : frame_->findChildren<QPlainTextEdit*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isReadOnly());
    }
    for (auto* combo : frame_->findChildren<QComboBox*>()) {
        SCOPED_TRACE(combo->objectName().toStdString());
        EXPECT_TRUE(combo->isEditable());
        // The remembered lists decide what is added, not the Enter key.
        EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFormTest, ::testing::Range(0, 5));

TEST(PortScannerForm, LocalScanIsChosenAndTheRemoteHostBoxIsOff) {
    QGroupBox frame;
    setupPage<PortScannerPage>(&frame);
    auto* local = frame.findChild<QRadioButton*>(QStringLiteral("ScanLocalPorts"));
    auto* remote = frame.findChild<QRadioButton*>(QStringLiteral("ScanRemotePorts"));
    auto* host = frame.findChild<QLineEdit*>(QStringLiteral("PortScanIP"));
    ASSERT_TRUE(local && remote && host);
    EXPECT_TRUE(local->isChecked());
    EXPECT_FALSE(remote->isChecked());
    EXPECT_FALSE(host->isEnabled());
    // The two option buttons exclude each other.
    remote->click();
    EXPECT_TRUE(remote->isChecked());
    EXPECT_FALSE(local->isChecked());
}

TEST(QuoteTimeForm, QueryButtonsShowAPicture) {
    QGroupBox frame;
    setupPage<QuoteTimePage>(&frame);
    for (const char* name : {"GetQOD", "GetTime"}) {
        auto* button = frame.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
    }
}

// ---- Icons ----

// True when the picture has at least one visible pixel.
bool hasInk(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

void expectRenders(const QIcon& icon, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 32}) {
        const QPixmap pixmap = icon.pixmap(QSize(side, side));
        EXPECT_EQ(pixmap.size(), QSize(side, side));
        EXPECT_TRUE(hasInk(pixmap)) << side;
    }
    // At 2x the picture is drawn with twice the pixels, not scaled up.
    const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
}

TEST(Icons, EveryToolBarButtonHasAPicture) {
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13})
        expectRenders(icons::toolIcon(index), "tool " + std::to_string(index));
}

TEST(Icons, EveryRowAndButtonPictureRenders) {
    for (int i = 1; i <= icons::kResponseTimeIconCount; ++i)
        expectRenders(icons::responseTimeIcon(i), "response time " + std::to_string(i));
    for (int i = 1; i <= icons::kDnsSectionIconCount; ++i)
        expectRenders(icons::dnsSectionIcon(i), "dns section " + std::to_string(i));
    expectRenders(icons::manageHostsIcon(), "manage hosts");
    expectRenders(icons::saveIcon(), "save");
    expectRenders(icons::exitIcon(), "exit");
    expectRenders(icons::closeIcon(), "close");
    expectRenders(icons::goIcon(), "go");
    expectRenders(icons::appIcon(), "application");
}

TEST(Icons, IndexesOutsideTheListsGiveNoPicture) {
    for (int index : {-1, 0, 10, 12, 14})
        EXPECT_TRUE(icons::toolIcon(index).isNull()) << index;
    for (int index : {0, 17}) EXPECT_TRUE(icons::responseTimeIcon(index).isNull()) << index;
    for (int index : {0, 4}) EXPECT_TRUE(icons::dnsSectionIcon(index).isNull()) << index;
}

TEST(Icons, ResponseTimePicturesAreAllDifferent) {
    std::vector<QImage> images;
    for (int i = 1; i <= icons::kResponseTimeIconCount; ++i)
        images.push_back(icons::responseTimeIcon(i).pixmap(QSize(32, 32)).toImage());
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << a + 1 << " vs " << b + 1;
}

TEST(Icons, ProductPictureAndBannerKeepTheirShape) {
    const QPixmap product = icons::productPixmap();
    EXPECT_EQ(product.size(), icons::kProductPictureSize);
    EXPECT_TRUE(hasInk(product));
    const QPixmap banner = icons::bannerPixmap();
    EXPECT_EQ(banner.size(), icons::kBannerSize);
    EXPECT_TRUE(hasInk(banner));
    const QPixmap sharpBanner = icons::bannerPixmap(icons::kBannerSize, 2.0);
    EXPECT_EQ(sharpBanner.size(), icons::kBannerSize * 2);
    // A box of another shape gets the whole banner, shrunk to fit, not stretched.
    const QPixmap fitted = icons::bannerPixmap(QSize(150, 150));
    EXPECT_EQ(fitted.size(), QSize(150, 24));
}

// ---- About box ----

TEST(AboutBoxForm, ShowsTitleVersionAndHomePage) {
    test::RecordingDocumentOpener opener;
    AboutBox box(&opener);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About DOD Uvazeza Vuvor"));
    EXPECT_TRUE(box.isModal());
    auto* title = box.findChild<QLabel*>(QStringLiteral("AppTitleLabel"));
    auto* version = box.findChild<QLabel*>(QStringLiteral("VersionLabel"));
    auto* home = box.findChild<QLabel*>(QStringLiteral("HomePageLabel"));
    auto* description = box.findChild<QLabel*>(QStringLiteral("DescriptionLabel"));
    ASSERT_TRUE(title && version && home && description);
    EXPECT_EQ(title->text(), kAppTitle);
    EXPECT_EQ(version->text(), QStringLiteral("Version 4.0.006"));
    EXPECT_FALSE(description->text().isEmpty());
    EXPECT_TRUE(home->text().contains(kHomePage));
    EXPECT_FALSE(home->openExternalLinks());
    EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("ProductPicture"))->pixmap().isNull());
}

TEST(AboutBoxForm, TheGuideAndLicenceLinksOpenTheirFilesThroughTheDocumentOpener) {
    test::RecordingDocumentOpener opener;
    AboutBox box(&opener);
    box.show();
    const struct {
        const char* label;
        QString caption;
        QString fileEnd;
        QString holds;
    } links[] = {
        {"GuideLabel", QStringLiteral("User Guide"), QStringLiteral("/guide/index.html"),
         QStringLiteral("<h2 id=\"localhost\">")},
        {"LicenceLabel", QStringLiteral("Licence (MIT)"), QStringLiteral("LICENSE"),
         QStringLiteral("Permission is hereby granted, free of charge")},
    };
    for (const auto& link : links) {
        auto* label = box.findChild<QLabel*>(QString::fromLatin1(link.label));
        ASSERT_NE(label, nullptr) << link.label;
        EXPECT_TRUE(label->isVisible()) << link.label;
        EXPECT_TRUE(label->text().contains(QStringLiteral(">") + link.caption + QStringLiteral("</a>")))
            << label->text().toStdString();
        EXPECT_FALSE(label->openExternalLinks());
        opener.opened.clear();
        emit label->linkActivated(QStringLiteral("ignored"));
        ASSERT_EQ(opener.opened.size(), 1) << link.label;
        const QString path = opener.opened.constFirst();
        EXPECT_TRUE(path.endsWith(link.fileEnd)) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(link.holds)) << path.toStdString();
    }
}

TEST(AboutBoxForm, TheLinkGoesThroughTheDocumentOpenerAndOkCloses) {
    test::RecordingDocumentOpener opener;
    AboutBox box(&opener);
    box.show();
    auto* home = box.findChild<QLabel*>(QStringLiteral("HomePageLabel"));
    ASSERT_NE(home, nullptr);
    emit home->linkActivated(kHomePage);
    EXPECT_EQ(opener.opened, QStringList{kHomePage});

    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OkButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBoxForm, WithoutAnOpenerTheLinkDoesNothing) {
    AboutBox box(nullptr);
    auto* home = box.findChild<QLabel*>(QStringLiteral("HomePageLabel"));
    ASSERT_NE(home, nullptr);
    emit home->linkActivated(kHomePage);  // must not crash
    EXPECT_TRUE(home->text().contains(kHomePage));
}

}  // namespace
}  // namespace uvv

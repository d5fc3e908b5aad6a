#include "WindowFixture.h"

#include <QQmlComponent>
#include <QTest>

void WindowFixture::SetUp()
{
    f.context.images = &images;
    f.context.shell = &shell;
    menu = std::make_unique<SideMenuScreen>(f.context);
    QQmlComponent component(&engine, QUrl("qrc:/qt-project.org/imports/Tavlora/Ui/Main.qml"));
    root.reset(component.createWithInitialProperties(
        { { "shell", QVariant::fromValue(&shell) }, { "menu", QVariant::fromValue(menu.get()) } }));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    shell.attachWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void WindowFixture::TearDown()
{
    root.reset();
    EXPECT_EQ(warnings.take(), QStringList());
}

QQuickItem* WindowFixture::item(const QString& name) const
{
    return qobject_cast<QQuickItem*>(findInWindow(window, name));
}

void WindowFixture::click(const QString& name)
{
    QQuickItem* target = item(name);
    ASSERT_TRUE(target) << name.toStdString();
    ASSERT_TRUE(target->isVisible()) << name.toStdString();
    // The window builds its overlays (the menu's drawer and its pan gesture) soon after its first
    // frame; a press made just before they appear is theirs, not the target's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findInWindow(window, QStringLiteral("sideDrawer")); }));
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    // Press and release apart, like a finger: the drawer waits to see whether a press drags.
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre, 80);
}

void WindowFixture::drag(QPointF from, QPointF by)
{
    constexpr int steps = 12;
    QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, (from + by * (double(i) / steps)).toPoint(), 16);
    QTest::mouseRelease(window, Qt::LeftButton, {}, (from + by).toPoint(), 16);
}

bool WindowFixture::settle()
{
    return QTest::qWaitFor([&] { return shell.settled(); });
}

QRectF WindowFixture::drawnText(QQuickItem* text)
{
    if (!text)
        return {};
    // The text's own measure of its lines and the alignment it draws with, mirroring included.
    const double contentWidth = text->property("contentWidth").toDouble();
    const int alignment = text->property("effectiveHorizontalAlignment").toInt();
    double left = 0;
    if (alignment == Qt::AlignRight)
        left = text->width() - contentWidth;
    else if (alignment == Qt::AlignHCenter)
        left = (text->width() - contentWidth) / 2;
    const QPointF topLeft = text->mapToScene(QPointF(left, 0));
    return QRectF(topLeft, QSizeF(contentWidth, text->property("contentHeight").toDouble()));
}

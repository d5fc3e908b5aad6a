#pragma once

#include "ui/Screen.h"

#include <QStringList>

// The filter menu, the root of the pickers' modal stack: ten fixed rows. Six choose a list at
// once (handed to the anime list through the preferences), three open a value list, one the
// genre picker. Leaving it with the back button chooses nothing.
class FilterMenuScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterMenuScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    Q_PROPERTY(QStringList labels READ labels CONSTANT FINAL)

public:
    explicit FilterMenuScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("catalogue/FilterMenu.qml")); }
    [[nodiscard]] QStringList labels() const;

    Q_INVOKABLE void selectRow(int row);
    // `back:`: the modal stack closes without a choice.
    Q_INVOKABLE void back();
};

#pragma once

#include "ui/Screen.h"

#include <QStringList>

class JsonListModel;
class RowSubsetModel;

// The genre picker ("التصنيف"): the genres the content server offers; several are selected,
// each toggled by a tap, and "موافق" chooses the list of all of them, named in the order they
// were selected.
class GenrePickerScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenrePickerScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")
    Q_MOC_INCLUDE("ui/RowSubsetModel.h")

    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    // Every genre, `marked` while selected: a row is drawn from the selection, so a row
    // scrolled away and back keeps its check mark.
    Q_PROPERTY(RowSubsetModel* rows READ rows CONSTANT FINAL)
    // The selected genre names, in the order of selection.
    Q_PROPERTY(QStringList selectedItems READ selectedItems NOTIFY selectedItemsChanged FINAL)

public:
    explicit GenrePickerScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("catalogue/GenrePicker.qml"));
    }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] RowSubsetModel* rows() const { return m_rows; }
    [[nodiscard]] QStringList selectedItems() const { return m_selectedItems; }

    // A tap: selects the row's genre, or deselects it when it is selected.
    Q_INVOKABLE void toggleRow(int row);
    // "موافق": the chosen genres, or the alert when there are none.
    Q_INVOKABLE void handelOkButton();

    static const QString kNoGenreChosen; // "يجب اختيار تصنيف واحد على الاقل."

signals:
    void selectedItemsChanged();

protected:
    void onLoad() override;

private:
    JsonListModel* m_jsonData;
    RowSubsetModel* m_rows;
    QStringList m_selectedItems;
};

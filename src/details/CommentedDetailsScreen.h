#pragma once

#include "details/TitleDetailsBase.h"

class CommentThread;

// The details screen of a title with its comment thread ("NewAnimeDetails"), opened instead of
// the episode-list one when the server asks for the alternative layout: the same header,
// favourites, story, related titles and poster viewer, then the title's comments (newest first,
// page by page) with the comment bar along the bottom. It opens no episode and answers no
// routed notification.
class CommentedDetailsScreen final : public TitleDetailsBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommentedDetailsScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("comments/CommentThread.h")

    Q_PROPERTY(CommentThread* thread READ thread CONSTANT FINAL)

public:
    explicit CommentedDetailsScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~CommentedDetailsScreen() override;

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("details/CommentedDetails.qml"));
    }

    [[nodiscard]] CommentThread* thread() const { return m_thread; }

protected:
    void onLoad() override;
    void onWillAppear() override;
    void onWillDisappear() override;

private:
    CommentThread* m_thread;
};

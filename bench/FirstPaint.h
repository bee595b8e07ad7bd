#pragma once

#include <QEvent>
#include <QObject>

// Installed as an event filter, notes the first paint of any widget it sees.
class FirstPaint : public QObject {
public:
    bool m_bPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_bPainted = true;
        return QObject::eventFilter(watched, event);
    }
};

/*
 * Names the group and tells Qt to skip painting it; children still draw.
 */
#include "platform/stage/View.h"

namespace platform {

View::View(const QString& name, QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setObjectName(name);
    setFlag(ItemHasNoContents);
}

} // namespace platform

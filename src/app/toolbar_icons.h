#pragma once

#include <QIcon>

// The tool bar's pictures, drawn for this program.
enum class ToolbarIcon {
    New,
    Open,
    Save,
    Text,
    InputBox,
    TextField,
    CheckBox,
    DropDown,
    Radio,
    List,
    Image,
    Button,
    Preview,
    Upload
};

QIcon toolbarIcon(ToolbarIcon icon);

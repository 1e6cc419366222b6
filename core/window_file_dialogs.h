#pragma once
// The file dialogs of the program (export, backup) speak Chinese like every other window.
class QFileDialog;

// Makes the dialog Qt's own, whose buttons, labels and columns come from the loaded zh_CN
// translation (a desktop's native dialog would follow the desktop's language), and names the
// type of each file in Chinese: by the dialog's name filters where one of them lists the
// file's extension ("MS_EXCEL 电子表格(*.xlsx)" names *.xlsx files), otherwise "文件夹" or the
// extension followed by "文件". Call it once the name filters are set.
void UseChineseFileDialog(QFileDialog &dialog);

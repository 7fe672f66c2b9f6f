// The rows of a folder's order record, in table order. Included by folder_order_options.h
// with ROW defined as (key, descriptor); see option_row.h for the descriptors.

ROW(FolderList, Text(u"Folder List"))
ROW(SessionList, Text(u"Session List"))
ROW(FolderIsExpanded, Flag(u"Is Expanded", false))

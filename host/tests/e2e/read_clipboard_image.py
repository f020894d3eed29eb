#!/usr/bin/python3
# Prints "<width> <height>" of the picture on the X clipboard and saves it as PNG to argv[1].
# Exits 1 when the clipboard holds no picture.
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('Gdk', '3.0')
from gi.repository import Gdk, Gtk  # noqa: E402

clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
picture = clipboard.wait_for_image()
if picture is None:
    sys.exit(1)
picture.savev(sys.argv[1], 'png', [], [])
print(picture.get_width(), picture.get_height())

package form;

import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.ui.Keyboard;

/** A list of items in a box; one can be chosen, none is at the start. */
class ListBox extends Field {
	public static inline var FONT_SIZE = 12;

	var rows:ItemRows;
	var background:Int;

	public function new(record:Record, form:Description) {
		super(record, form);
		background = record.colour("bkcolor", 0xFFFFFF);
		var format = Style.format(form.fontName, FONT_SIZE, record.colour("fontcolor", form.fontColor));
		var rowHeight = FONT_SIZE + 8;
		var visible = Std.int((record.h - 2) / rowHeight);
		rows = new ItemRows(record.items(), record.w - 2, visible, rowHeight, format, background, form.themeColor);
		rows.x = 1;
		rows.y = 1;
		rows.scrollRect = new flash.geom.Rectangle(0, 0, record.w - 2, record.h - 2);
		addChild(rows);
		wireFocus();
		addEventListener(MouseEvent.MOUSE_DOWN, function(e:MouseEvent) {
			var index = rows.indexAt(rows.mouseX, rows.mouseY);
			if (index == -2)
				rows.pageAt(rows.mouseY);
			else if (index >= 0)
				choose(index);
		});
		addEventListener(MouseEvent.MOUSE_WHEEL, function(e:MouseEvent) rows.scrollBy(e.delta > 0 ? -1 : 1));
		addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent) {
			switch (e.keyCode) {
				case Keyboard.UP:
					choose(rows.selected <= 0 ? 0 : rows.selected - 1);
				case Keyboard.DOWN:
					choose(rows.selected + 1 >= rows.items.length ? rows.items.length - 1 : rows.selected + 1);
				case Keyboard.HOME:
					choose(0);
				case Keyboard.END:
					choose(rows.items.length - 1);
				default:
			}
		});
		redraw();
	}

	public function choose(index:Int) {
		if (index < 0 || index >= rows.items.length)
			return;
		rows.selected = index;
		rows.ensureVisible(index);
		rows.render();
	}

	override public function value():String {
		return rows.selected >= 0 ? rows.items[rows.selected] : "";
	}

	override public function redraw() {
		Style.sunkenBox(graphics, record.w, record.h, background);
		rows.background = hasFocus ? form.themeColor : background;
		rows.render();
	}
}

package form;

import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.text.TextField;
import flash.ui.Keyboard;

/** A box the visitor ticks; sends "checked" when ticked. */
class CheckBox extends Field {
	public var checked(default, null):Bool;

	var caption:TextField;
	var tickColour:Int;

	public function new(record:Record, form:Description) {
		super(record, form);
		checked = record.flag("checked");
		var format = Style.recordFormat(record, form, 16);
		tickColour = format.color;
		caption = Style.caption(record.text("label"), format);
		caption.x = 14;
		caption.y = Math.round((record.h - caption.height) / 2);
		addChild(caption);
		wireFocus();
		addEventListener(MouseEvent.CLICK, function(_) toggle());
		addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent) {
			if (e.keyCode == Keyboard.SPACE)
				toggle();
		});
		redraw();
	}

	public function toggle() {
		checked = !checked;
		redraw();
	}

	override public function value():String {
		return checked ? "checked" : "";
	}

	override public function redraw() {
		var g = graphics;
		var top = Math.round(record.h / 2) - 6;
		g.clear();
		// Transparent fill so the whole element, caption included, takes the click.
		g.beginFill(0xFFFFFF, 0);
		g.drawRect(0, 0, Math.max(record.w, caption.x + caption.width), record.h);
		g.endFill();
		g.lineStyle(1, Style.EDGE_DARK, 1, true);
		g.beginFill(hasFocus ? form.themeColor : 0xFFFFFF);
		g.drawRect(0.5, top + 0.5, 12, 12);
		g.endFill();
		if (checked) {
			g.lineStyle(2, tickColour, 1, true);
			g.moveTo(3, top + 6.5);
			g.lineTo(5.5, top + 9.5);
			g.lineTo(10, top + 3);
		}
		g.lineStyle();
	}
}

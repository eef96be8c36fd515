package form;

import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.text.TextField;
import flash.ui.Keyboard;

/** One option of a radio group; the form keeps one chosen per group. */
class RadioButton extends Field {
	public var chosen(default, null):Bool;
	public var group(default, null):String;
	public var onChoose:RadioButton->Void;

	var caption:TextField;
	var dotColour:Int;

	public function new(record:Record, form:Description) {
		super(record, form);
		chosen = record.flag("checked");
		var groupName = record.text("groupname");
		group = groupName != "" ? groupName : record.name;
		var format = Style.recordFormat(record, form, 16);
		dotColour = format.color;
		caption = Style.caption(record.text("label"), format);
		caption.x = 14;
		caption.y = 0;
		addChild(caption);
		wireFocus();
		addEventListener(MouseEvent.CLICK, function(_) choose());
		addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent) {
			if (e.keyCode == Keyboard.SPACE)
				choose();
		});
		redraw();
	}

	public function choose() {
		setChosen(true);
		if (onChoose != null)
			onChoose(this);
	}

	public function setChosen(on:Bool) {
		chosen = on;
		redraw();
	}

	override public function value():String {
		return record.text("value");
	}

	override public function redraw() {
		var g = graphics;
		var middle = caption.y + caption.height / 2;
		g.clear();
		g.beginFill(0xFFFFFF, 0);
		g.drawRect(0, 0, Math.max(record.w, caption.x + caption.width), Math.max(record.h, caption.height));
		g.endFill();
		g.lineStyle(1, Style.EDGE_DARK, 1, true);
		g.beginFill(hasFocus ? form.themeColor : 0xFFFFFF);
		g.drawCircle(6, middle, 5.5);
		g.endFill();
		g.lineStyle();
		if (chosen) {
			g.beginFill(dotColour);
			g.drawCircle(6, middle, 2.5);
			g.endFill();
		}
	}
}

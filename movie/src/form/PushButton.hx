package form;

import flash.display.Loader;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.net.URLRequest;
import flash.text.TextField;
import flash.ui.Keyboard;

/** The submit or browse button: a light button with its label, or the picture it names. */
class PushButton extends Field {
	public var onPress:Void->Void;
	public var isBrowse(default, null):Bool;

	var caption:TextField;
	var picture:Loader;
	var pictureShown = false;
	var hovered = false;
	var pressed = false;

	public function new(record:Record, form:Description) {
		super(record, form);
		// The designer decides the kind by isbrowse, whatever the tag says.
		isBrowse = record.flag("isbrowse", "t");
		caption = Style.caption(record.text("label"), Style.recordFormat(record, form, 16));
		addChild(caption);
		var image = record.text("image");
		if (image != "") {
			picture = new Loader();
			picture.contentLoaderInfo.addEventListener(Event.COMPLETE, function(_) {
				pictureShown = true;
				caption.visible = false;
				redraw();
			});
			picture.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(_) {});
			picture.load(new URLRequest(image.toLowerCase()));
			addChildAt(picture, 0);
		}
		wireFocus();
		addEventListener(MouseEvent.ROLL_OVER, function(_) {
			hovered = true;
			redraw();
		});
		addEventListener(MouseEvent.ROLL_OUT, function(_) {
			hovered = false;
			pressed = false;
			redraw();
		});
		addEventListener(MouseEvent.MOUSE_DOWN, function(_) {
			pressed = true;
			redraw();
		});
		addEventListener(MouseEvent.MOUSE_UP, function(_) {
			pressed = false;
			redraw();
		});
		addEventListener(MouseEvent.CLICK, function(_) press());
		addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent) {
			if (e.keyCode == Keyboard.ENTER || e.keyCode == Keyboard.SPACE)
				press();
		});
		redraw();
	}

	function press() {
		if (onPress != null)
			onPress();
	}

	override public function redraw() {
		var g = graphics;
		var w = record.w;
		var h = record.h;
		g.clear();
		if (pictureShown) {
			g.beginFill(0xFFFFFF, 0);
			g.drawRect(0, 0, Math.max(w, picture.width), Math.max(h, picture.height));
			g.endFill();
			picture.y = pressed ? 1 : 0;
			if (hasFocus) {
				g.lineStyle(2, form.themeColor, 1, true);
				g.drawRect(-1, -1, picture.width + 2, picture.height + 2);
				g.lineStyle();
			}
			return;
		}
		g.lineStyle(1, hasFocus ? form.themeColor : Style.EDGE_MID, 1, true);
		g.beginFill(pressed ? Style.EDGE_LIGHT : hovered ? Style.BUTTON_HOVER : Style.BUTTON_FACE);
		g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 7, 7);
		g.endFill();
		if (hasFocus) {
			g.lineStyle(1, Style.EDGE_MID, 1, true);
			g.drawRoundRect(1.5, 1.5, w - 3, h - 3, 5, 5);
		}
		g.lineStyle();
		caption.x = Math.round((w - caption.width) / 2) + (pressed ? 1 : 0);
		caption.y = Math.round((h - caption.height) / 2) + (pressed ? 1 : 0);
	}
}

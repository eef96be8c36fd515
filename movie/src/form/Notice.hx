package form;

import flash.display.Sprite;
import flash.events.Event;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.filters.DropShadowFilter;
import flash.text.TextField;

/** A message box over the form; the next click or key press puts it away unless it is sticky. */
class Notice extends Sprite {
	var text:TextField;
	var sticky:Bool;

	public function new(message:String, form:Description, areaWidth:Float, areaHeight:Float, sticky = false) {
		super();
		this.sticky = sticky;
		mouseChildren = false;
		tabEnabled = false;
		text = Style.caption(message, Style.format(form.fontName, 13, form.fontColor, true), true);
		var inner = Math.max(60, Math.min(areaWidth - 40, 320));
		text.autoSize = flash.text.TextFieldAutoSize.NONE;
		text.wordWrap = true;
		text.width = inner;
		text.height = 400;
		text.height = text.textHeight + 6;
		var format = new flash.text.TextFormat();
		format.align = flash.text.TextFormatAlign.CENTER;
		text.setTextFormat(format);
		var boxWidth = inner + 24;
		var boxHeight = text.height + 20;
		text.x = 12;
		text.y = 10;
		addChild(text);
		var g = graphics;
		g.lineStyle(2, form.outlineColor == 0xFFFFFF ? Style.EDGE_MID : form.outlineColor, 1, true);
		g.beginFill(form.themeColor);
		g.drawRoundRect(1, 1, boxWidth - 2, boxHeight - 2, 10, 10);
		g.endFill();
		filters = [new DropShadowFilter(2, 45, 0x000000, 0.35, 6, 6)];
		x = Math.round((areaWidth - boxWidth) / 2);
		y = Math.round((areaHeight - boxHeight) / 2);
		addEventListener(Event.ADDED_TO_STAGE, onAdded);
	}

	function onAdded(_) {
		removeEventListener(Event.ADDED_TO_STAGE, onAdded);
		if (sticky)
			return;
		// Listen from the next frame on, so the click that raised the notice does not close it.
		addEventListener(Event.ENTER_FRAME, function wait(_) {
			removeEventListener(Event.ENTER_FRAME, wait);
			if (stage == null)
				return;
			stage.addEventListener(MouseEvent.MOUSE_DOWN, dismiss, true);
			stage.addEventListener(KeyboardEvent.KEY_DOWN, dismiss, true);
		});
	}

	public function dismiss(?_) {
		if (stage != null) {
			stage.removeEventListener(MouseEvent.MOUSE_DOWN, dismiss, true);
			stage.removeEventListener(KeyboardEvent.KEY_DOWN, dismiss, true);
		}
		if (parent != null)
			parent.removeChild(this);
	}
}

package form;

import flash.display.DisplayObject;
import flash.display.Sprite;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.text.TextField;
import flash.ui.Keyboard;

/**
	A field that opens a list of its items. A contact drop-down holds "label:address" items with
	masked addresses: it shows and sends only the label, and the chosen index picks the address.
**/
class DropDown extends Field {
	public static inline var FONT_SIZE = 12;
	public static inline var ARROW = 18;
	static inline var MOST_ROWS = 8;

	/** Where pop-ups go: above every element, in stage coordinates. */
	public static var layer:Sprite;

	public var isContact(default, null):Bool;
	public var selected(default, null):Int;

	var labels:Array<String>;
	var shown:TextField;
	var background:Int;
	var format:flash.text.TextFormat;
	var popup:Sprite;
	var popupRows:ItemRows;

	public function new(record:Record, form:Description) {
		super(record, form);
		isContact = record.flag("isemail");
		labels = [for (item in record.items()) isContact ? contactLabel(item) : item];
		selected = labels.length > 0 ? 0 : -1;
		background = record.colour("bkcolor", 0xFFFFFF);
		format = Style.format(form.fontName, FONT_SIZE, record.colour("fontcolor", form.fontColor));
		shown = Style.caption("", format);
		shown.autoSize = flash.text.TextFieldAutoSize.NONE;
		shown.x = 2;
		shown.width = Math.max(4, record.w - ARROW - 4);
		shown.height = FONT_SIZE + 6;
		shown.y = Math.floor((record.h - shown.height) / 2);
		addChild(shown);
		wireFocus();
		addEventListener(MouseEvent.MOUSE_DOWN, function(_) popup == null ? open() : close());
		addEventListener(KeyboardEvent.KEY_DOWN, onKey);
		// Keyboard focus moving on closes the list; a click on the list itself must not.
		addEventListener(flash.events.FocusEvent.FOCUS_OUT, function(e:flash.events.FocusEvent) {
			var next:DisplayObject = e.relatedObject;
			if (next != null && (popup == null || !popup.contains(next)))
				close();
		});
		redraw();
	}

	/** Masked "label:address" → the label, the text before the last colon. */
	public static function contactLabel(item:String):String {
		var plain = item.split(";").join("@").split("=").join(".");
		var colon = plain.lastIndexOf(":");
		return colon < 0 ? plain : plain.substr(0, colon);
	}

	override public function value():String {
		return selected >= 0 ? labels[selected] : "";
	}

	public function choose(index:Int) {
		if (index < 0 || index >= labels.length)
			return;
		selected = index;
		redraw();
		if (popupRows != null) {
			popupRows.selected = index;
			popupRows.ensureVisible(index);
			popupRows.render();
		}
	}

	function onKey(e:KeyboardEvent) {
		switch (e.keyCode) {
			case Keyboard.UP:
				choose(selected - 1);
			case Keyboard.DOWN:
				choose(selected + 1);
			case Keyboard.ENTER, Keyboard.SPACE:
				popup == null ? open() : close();
			case Keyboard.ESCAPE:
				close();
			default:
		}
	}

	function open() {
		if (popup != null || layer == null || labels.length == 0 || stage == null)
			return;
		var width:Float = record.w;
		for (label in labels) {
			var probe = Style.caption(label, format);
			width = Math.max(width, probe.width + 8 + ItemRows.BAR);
		}
		var rowHeight = FONT_SIZE + 8;
		var place = getBounds(layer);
		var stageHeight = layer.stage.stageHeight;
		var below = Std.int((stageHeight - place.bottom - 2) / rowHeight);
		var above = Std.int((place.top - 2) / rowHeight);
		var wanted = labels.length < MOST_ROWS ? labels.length : MOST_ROWS;
		var downwards = below >= wanted || below >= above;
		var count = downwards ? below : above;
		if (count > wanted)
			count = wanted;
		if (count < 1)
			count = 1;
		popupRows = new ItemRows(labels, width - 2, count, rowHeight, format, background, form.themeColor);
		popupRows.selected = selected;
		popupRows.ensureVisible(selected);
		popupRows.render();
		popupRows.x = 1;
		popupRows.y = 1;
		popup = new Sprite();
		popup.tabEnabled = false;
		popup.tabChildren = false;
		popup.graphics.beginFill(Style.EDGE_MID);
		popup.graphics.drawRect(0, 0, width, popupRows.areaHeight() + 2);
		popup.graphics.endFill();
		popup.addChild(popupRows);
		popup.x = Math.min(place.left, Math.max(0, layer.stage.stageWidth - width));
		popup.y = downwards ? place.bottom : place.top - popupRows.areaHeight() - 2;
		popup.addEventListener(MouseEvent.MOUSE_MOVE, function(_) {
			var index = popupRows.indexAt(popupRows.mouseX, popupRows.mouseY);
			if (index != popupRows.hover && index != -2) {
				popupRows.hover = index;
				popupRows.render();
			}
		});
		popup.addEventListener(MouseEvent.MOUSE_DOWN, function(e:MouseEvent) {
			e.stopPropagation();
			var index = popupRows.indexAt(popupRows.mouseX, popupRows.mouseY);
			if (index == -2) {
				popupRows.pageAt(popupRows.mouseY);
			} else if (index >= 0) {
				choose(index);
				close();
			}
		});
		popup.addEventListener(MouseEvent.MOUSE_WHEEL, function(e:MouseEvent) popupRows.scrollBy(e.delta > 0 ? -1 : 1));
		layer.addChild(popup);
		layer.stage.addEventListener(MouseEvent.MOUSE_DOWN, onStageDown);
	}

	function onStageDown(e:MouseEvent) {
		var target:DisplayObject = cast e.target;
		if (popup != null && (popup.contains(target) || contains(target)))
			return;
		close();
	}

	public function close() {
		if (popup == null)
			return;
		layer.stage.removeEventListener(MouseEvent.MOUSE_DOWN, onStageDown);
		if (popup.parent != null)
			popup.parent.removeChild(popup);
		popup = null;
		popupRows = null;
	}

	override public function redraw() {
		var g = graphics;
		var w = record.w;
		var h = record.h;
		Style.sunkenBox(g, w - ARROW + 1, h, hasFocus ? form.themeColor : background);
		// The arrow button.
		g.lineStyle(1, Style.EDGE_MID, 1, true);
		g.beginFill(Style.BUTTON_FACE);
		g.drawRect(w - ARROW + 0.5, 0.5, ARROW - 1, h - 1);
		g.endFill();
		g.lineStyle();
		var cx = w - ARROW / 2;
		var cy = h / 2;
		g.beginFill(0x2B333C);
		g.moveTo(cx - 3.5, cy - 2);
		g.lineTo(cx + 3.5, cy - 2);
		g.lineTo(cx, cy + 2);
		g.lineTo(cx - 3.5, cy - 2);
		g.endFill();
		shown.text = selected >= 0 ? labels[selected] : "";
	}
}

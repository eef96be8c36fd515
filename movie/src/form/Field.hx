package form;

import flash.display.InteractiveObject;
import flash.display.Sprite;
import flash.events.FocusEvent;
import flash.events.MouseEvent;

/**
	An element the visitor works with. The form asks it for its value in record order and gives it
	its place in the tab order; the field shows the theme colour while it has the keyboard focus.
**/
class Field extends Sprite {
	public var record(default, null):Record;
	public var hasFocus(default, null):Bool = false;

	var form:Description;

	public function new(record:Record, form:Description) {
		super();
		this.record = record;
		this.form = form;
		x = record.x;
		y = record.y;
	}

	/** The object that takes the keyboard focus; a sprite field is its own target. */
	public function focusTarget():InteractiveObject {
		return this;
	}

	public function setTabIndex(index:Int) {
		var target = focusTarget();
		target.tabEnabled = true;
		target.tabIndex = index;
		if (target != this) {
			tabEnabled = false;
			tabChildren = true;
		}
	}

	public function takeFocus() {
		if (stage != null)
			stage.focus = focusTarget();
	}

	/** The text sent for this field; empty when nothing is entered or chosen. */
	public function value():String {
		return "";
	}

	/** Called once the field is on the stage with its focus plumbing. */
	function wireFocus() {
		var target = focusTarget();
		if (target == this) {
			focusRect = false;
			mouseChildren = false;
			buttonMode = true;
			useHandCursor = true;
			addEventListener(MouseEvent.MOUSE_DOWN, function(_) takeFocus());
		}
		target.addEventListener(FocusEvent.FOCUS_IN, function(_) {
			hasFocus = true;
			redraw();
		});
		target.addEventListener(FocusEvent.FOCUS_OUT, function(_) {
			hasFocus = false;
			redraw();
		});
	}

	public function redraw() {}
}

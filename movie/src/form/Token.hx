package form;

import flash.net.URLRequest;

/**
	The handler's anti-abuse token: fetched when the form is shown, posted back with the
	submission no sooner than the handler's delay after it arrived. A handler that gives none
	gets the submission without one.
**/
class Token {
	/** A token this close to the end of its lifetime is replaced before it is posted. */
	static inline var MARGIN_SECONDS = 60;

	var url:String;
	var value:String;
	var delaySeconds = 0;
	var lifetimeSeconds = 0;
	var receivedAt = 0;
	var fetching:Array<Void->Void>;

	public function new(handlerUrl:String) {
		url = handlerUrl + (handlerUrl.indexOf("?") < 0 ? "?" : "&") + "_token=1";
	}

	/** Calls ready with the token to post (null when the handler gives none) once it may be posted. */
	public function whenReady(ready:Null<String>->Void) {
		if (value == null || age() > (lifetimeSeconds - MARGIN_SECONDS) * 1000) {
			fetch(function() wait(ready));
		} else {
			wait(ready);
		}
	}

	function wait(ready:Null<String>->Void) {
		var rest = value == null ? 0 : delaySeconds * 1000 - age();
		if (rest <= 0)
			ready(value);
		else
			haxe.Timer.delay(function() ready(value), rest);
	}

	function age():Int {
		return flash.Lib.getTimer() - receivedAt;
	}

	/** Fetches a fresh token; then, and after fetches already under way, calls done. */
	public function fetch(?done:Void->Void) {
		if (fetching != null) {
			if (done != null)
				fetching.push(done);
			return;
		}
		fetching = done == null ? [] : [done];
		value = null;
		Submission.load(new URLRequest(url), function(body) {
			var grant = HandlerAnswer.token(body);
			if (grant != null) {
				value = grant.value;
				delaySeconds = grant.delaySeconds;
				lifetimeSeconds = grant.lifetimeSeconds;
				receivedAt = flash.Lib.getTimer();
			}
			var waiting = fetching;
			fetching = null;
			for (callback in waiting)
				callback();
		});
	}
}

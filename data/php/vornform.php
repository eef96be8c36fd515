<?php
// Form handler published beside a form's description file. The form posts the visitor's entries
// here; this records and mails them, and answers in the forms' urlencoded protocol.

// Publishing puts the results file name here; the designer reads it back from this line.
$saveFile = '[FILENAME]';

// Settings of this form's handler; change them here for one form.
// The sender of every mail. Empty: noreply@ the domain of the form's results address.
const SENDER_ADDRESS = '';
// A submission must come at least this many seconds after its token, and within the lifetime.
const TOKEN_DELAY_SECONDS = 3;
const TOKEN_LIFETIME_SECONDS = 7200;
// Per client address (IPv6: per /64 network) and hour, and per visitor address and day.
const SUBMISSIONS_PER_CLIENT_HOUR = 600;
const RESULT_MAILS_PER_CLIENT_HOUR = 10;
const VISITOR_COPIES_PER_CLIENT_HOUR = 3;
const VISITOR_COPIES_PER_ADDRESS_DAY = 3;

// Warnings go to the server's log: the form must only ever see the protocol's answer.
ini_set('display_errors', '0');
ini_set('log_errors', '1');
error_reporting(E_ALL);
libxml_use_internal_errors(true);

const MAX_REQUEST_BYTES = 3145728;
const MAX_FIELD_CHARS = 10000;
const MAX_UPLOAD_BYTES = 2097152;
const MAX_DESCRIPTION_BYTES = 1048576;
// _form, _token and _website; _recipient and _upload count with the fields that send them.
const PROTOCOL_FIELDS = 3;
const DEFAULT_REQUIRED_MESSAGE = 'One or More Fields are Required';
const NOT_SENT_MESSAGE = 'The form could not be sent. Please try again later.';
const TOO_MANY_MESSAGE = 'Too many forms were sent from your address. Please try again later.';
const SAFE_RESULT_EXTENSIONS = ['', 'txt', 'csv', 'tsv', 'log', 'dat'];
const PASSWORD_MASK = '********';

function answer(array $fields, int $status = 200): never
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    header('Cache-Control: no-store');
    header('X-Content-Type-Options: nosniff');
    echo http_build_query($fields, '', '&', PHP_QUERY_RFC3986);
    exit;
}

function refuse(string $message, int $status = 200): never
{
    answer(['result' => 'error', 'message' => $message], $status);
}

function logProblem(string $text): void
{
    error_log('form handler: ' . $text);
}

// Browsers and the movie send UTF-8; anything else is taken for Latin-1 rather than dropped.
function asUtf8(string $text): string
{
    return preg_match('//u', $text) ? $text : (string) iconv('ISO-8859-1', 'UTF-8', $text);
}

// Control characters other than tabs and line breaks never reach a file or a mail.
function withoutControls(string $text): string
{
    return preg_replace('/[\x00-\x08\x0B\x0C\x0E-\x1F\x7F\x{80}-\x{9F}]/u', '', asUtf8($text));
}

function charCount(string $text): int
{
    return strlen($text) <= MAX_FIELD_CHARS ? strlen($text) : (int) preg_match_all('/./su', $text);
}

// Header values lose every control character, so no value can start a header of its own.
function oneLine(string $text): string
{
    return trim(preg_replace('/[\x00-\x1F\x7F]+/', ' ', $text));
}

function encodeHeader(string $text): string
{
    if (!preg_match('/[^\x20-\x7E]/', $text)) {
        return $text;
    }
    $words = [];
    $chunk = '';
    foreach (preg_split('//u', $text, -1, PREG_SPLIT_NO_EMPTY) as $char) {
        if (strlen($chunk) + strlen($char) > 39) {
            $words[] = $chunk;
            $chunk = '';
        }
        $chunk .= $char;
    }
    $words[] = $chunk;
    // One encoded word a line keeps a long subject within the mail line limit.
    return implode("\r\n ", array_map(fn ($w) => '=?UTF-8?B?' . base64_encode($w) . '?=', $words));
}

function isEmail(string $text): bool
{
    return filter_var($text, FILTER_VALIDATE_EMAIL) !== false;
}

function unmaskEmail(string $text): string
{
    return strtr($text, ';=', '@.');
}

// ---- Request -------------------------------------------------------------------------------

final class Request
{
    private array $byName = [];
    private int $count;
    private string $raw = '';

    public function __construct(private bool $multipart)
    {
        if ($multipart) {
            $this->count = count($this->leaves($_POST)) + count($_FILES);
            return;
        }
        $this->raw = (string) file_get_contents('php://input', false, null, 0, MAX_REQUEST_BYTES + 1);
        if (strlen($this->raw) > MAX_REQUEST_BYTES) {
            refuse('The form data is larger than 3 MB.');
        }
        $this->count = (int) preg_match_all('/[^&]+/', $this->raw);
    }

    // Fields sent, counted before they are taken apart.
    public function fieldCount(): int
    {
        return $this->count;
    }

    // The description names the form's fields; only then are the fields taken apart.
    public function formName(): ?string
    {
        if ($this->multipart) {
            return $this->multipartValue('_form');
        }
        return preg_match('/(?:^|&)_form=([^&]*)/', $this->raw, $m) ? withoutControls(urldecode($m[1])) : null;
    }

    // Urlencoded bodies are split here so that names keep their spaces and dots.
    public function parse(): void
    {
        if ($this->multipart) {
            $texts = array_merge(array_map('strval', array_keys($_POST)), $this->leaves($_POST));
        } else {
            $texts = [];
            foreach (explode('&', $this->raw) as $piece) {
                if ($piece === '') {
                    continue;
                }
                [$name, $value] = array_pad(explode('=', $piece, 2), 2, '');
                $name = withoutControls(urldecode($name));
                $value = withoutControls(urldecode($value));
                $this->byName[$name] = $value;
                array_push($texts, $name, $value);
            }
        }
        foreach ($texts as $text) {
            if (charCount(asUtf8($text)) > MAX_FIELD_CHARS) {
                refuse('A field is longer than ' . MAX_FIELD_CHARS . ' characters.');
            }
        }
    }

    public function get(string $name): ?string
    {
        return $this->multipart ? $this->multipartValue($name) : ($this->byName[$name] ?? null);
    }

    // Every string PHP filed under $_POST, wherever brackets in a name nested it.
    private function leaves(array $values): array
    {
        $found = [];
        array_walk_recursive($values, function ($value) use (&$found) {
            $found[] = (string) $value;
        });
        return $found;
    }

    // PHP files a multipart field under a changed key: leading spaces go, spaces and dots become
    // underscores and brackets open arrays. Follows the same rules to find a field by its name.
    private function multipartValue(string $name): ?string
    {
        $name = ltrim($name, ' ');
        $open = strpos($name, '[');
        $base = strtr($open === false ? $name : substr($name, 0, $open), ' .', '__');
        if ($base === '') {
            return null;
        }
        $close = $open === false ? false : strpos($name, ']', $open);
        if ($open === false || $close === false) {
            $key = $open === false ? $base : $base . '_' . strtr(substr($name, $open + 1), ' .[', '___');
            $value = $_POST[$key] ?? null;
            return is_string($value) ? withoutControls($value) : null;
        }
        $value = $_POST[$base] ?? null;
        $rest = substr($name, $open);
        while (is_array($value) && preg_match('/^\[([^\]]*)\]/', $rest, $m)) {
            $value = $m[1] === '' ? reset($value) : ($value[$m[1]] ?? null);
            $rest = substr($rest, strlen($m[0]));
        }
        return is_string($value) ? withoutControls($value) : null;
    }
}

// ---- Description file ----------------------------------------------------------------------

function descriptionPath(?string $name): string
{
    $valid = $name !== null && preg_match('/^[^\/\\\\\x00-\x1F.][^\/\\\\\x00-\x1F]*\.xml\z/i', $name);
    $path = __DIR__ . '/' . $name;
    if (!$valid || !is_file($path)) {
        refuse('The form description could not be found.');
    }
    return $path;
}

function itemTexts(DOMElement $record, bool $masked): array
{
    $items = [];
    foreach ($record->childNodes as $child) {
        if ($child instanceof DOMElement && strtolower($child->nodeName) === 'item') {
            $text = $child->getAttribute('name');
            $items[] = $masked ? unmaskEmail($text) : $text;
        }
    }
    return $items;
}

// "Label:address" items of a contact drop-down; the address may be missing or invalid.
function contactItem(string $item): array
{
    $colon = strrpos($item, ':');
    if ($colon === false) {
        return [$item, null];
    }
    $address = trim(substr($item, $colon + 1));
    return [substr($item, 0, $colon), isEmail($address) ? $address : null];
}

// Reads what the handler needs, in the order and with the rules of the designer's own reader.
function readDescription(string $path): array
{
    $xml = file_get_contents($path, false, null, 0, MAX_DESCRIPTION_BYTES + 1);
    // A document type could pull in entities from elsewhere; the designer never writes one.
    if ($xml === false || strlen($xml) > MAX_DESCRIPTION_BYTES || stripos($xml, '<!DOCTYPE') !== false) {
        refuse('The form description could not be read.');
    }
    $doc = new DOMDocument();
    if (!$doc->loadXML($xml, LIBXML_NONET) || $doc->documentElement === null
        || $doc->documentElement->nodeName !== 'form') {
        refuse('The form description could not be read.');
    }
    $root = $doc->documentElement;
    $form = [
        'emailUser' => strtolower($root->getAttribute('emailuser')) === 'true',
        'reqMessage' => $root->getAttribute('reqmessage'),
        'autoResponse' => $root->getAttribute('autoresponse'),
        'mailTo' => '', 'subject' => '', 'page' => '',
        'emailBox' => null, 'fields' => [], 'hidden' => [], 'sentFields' => PROTOCOL_FIELDS,
    ];
    $groups = [];
    $contactSeen = false;
    foreach ($root->childNodes as $record) {
        if (!$record instanceof DOMElement) {
            continue;
        }
        $name = $record->getAttribute('name');
        switch (strtolower($record->nodeName)) {
            case 'hidden':
                $value = $record->getAttribute('value');
                match ($name) {
                    'mailto' => $form['mailTo'] = unmaskEmail($value),
                    'subject' => $form['subject'] = $value,
                    'thankyoupage' => $form['page'] = $value,
                    'thankyoumessage' => null,
                    default => $form['hidden'][] = [$name, $value],
                };
                break;
            case 'textinput':
            case 'textarea':
                $form['fields'][] = ['kind' => 'text', 'name' => $name,
                    'required' => $record->getAttribute('required') === 'true',
                    'password' => $record->getAttribute('password') === 'true'];
                if ($form['emailBox'] === null && $record->getAttribute('emailbox') === 'true'
                    && strtolower($record->nodeName) === 'textinput') {
                    $form['emailBox'] = $name;
                }
                break;
            case 'checkbox':
                $form['fields'][] = ['kind' => 'choice', 'name' => $name, 'choices' => ['checked']];
                break;
            case 'radiobutton':
                $group = $record->getAttribute('groupname');
                $group = $group === '' ? $name : $group;
                if (!isset($groups[$group])) {
                    $groups[$group] = count($form['fields']);
                    $form['fields'][] = ['kind' => 'choice', 'name' => $group, 'choices' => []];
                }
                $form['fields'][$groups[$group]]['choices'][] = $record->getAttribute('value');
                break;
            case 'combobox':
            case 'list':
                $contact = strtolower($record->nodeName) === 'combobox'
                    && $record->getAttribute('isemail') === 'true';
                $items = itemTexts($record, $contact);
                if ($contact && !$contactSeen) {
                    $contactSeen = true;
                    $form['sentFields']++; // _recipient
                    $form['fields'][] = ['kind' => 'contact', 'name' => $name,
                        'items' => array_map('contactItem', $items)];
                } else {
                    $labels = $contact ? array_map(fn ($i) => contactItem($i)[0], $items) : $items;
                    $form['fields'][] = ['kind' => 'choice', 'name' => $name, 'choices' => $labels];
                }
                break;
            case 'submitbutton':
            case 'browsebutton':
                if ($record->getAttribute('isbrowse') === 't') {
                    $form['fields'][] = ['kind' => 'upload', 'name' => $name];
                }
                break;
        }
    }
    $form['sentFields'] += count($form['fields']) + count($form['hidden']);
    return $form;
}

// ---- Anti-abuse state ----------------------------------------------------------------------

// Keeps the signing key, the used tokens and the counts behind the limits in a folder only this
// server's user can read, outside the web root. Every file starts with a PHP exit line, so even a
// copy that ends up where the web serves it shows nothing.
final class Guard
{
    private const HEADER = "<?php exit; ?>\n";

    private string $key;
    private $lock = null;
    private array $state = [];

    private function __construct(private string $folder)
    {
        $this->key = $this->readKey();
    }

    public static function open(): ?Guard
    {
        $folder = self::privateFolder();
        if ($folder === null) {
            logProblem('no private folder for the anti-abuse state: tokens and limits are off');
            return null;
        }
        try {
            return new Guard($folder);
        } catch (RuntimeException $e) {
            logProblem($e->getMessage());
            return null;
        }
    }

    // One folder per handler in the system's temporary folder, made by this user, open to no one
    // else; a folder someone else planted there is not used.
    private static function privateFolder(): ?string
    {
        $base = rtrim(sys_get_temp_dir(), '/');
        $folder = $base . '/vornform-' . substr(hash('sha256', __FILE__), 0, 24);
        if (!is_dir($folder)) {
            @mkdir($folder, 0700);
        }
        clearstatcache(true, $folder);
        if (is_link($folder) || !is_dir($folder) || (fileperms($folder) & 0077) !== 0
            || !is_writable($folder)) {
            return null;
        }
        return $folder;
    }

    private function readKey(): string
    {
        $path = $this->folder . '/key.php';
        $key = $this->readFile($path);
        if (strlen($key) === 64) {
            return $key;
        }
        // Written whole beside it and linked into place, which never replaces a key: when first
        // requests race, one key wins and every one of them reads that one.
        $draft = $path . '.' . bin2hex(random_bytes(6));
        if (@file_put_contents($draft, self::HEADER . bin2hex(random_bytes(32))) === false
            || !@chmod($draft, 0600)) {
            @unlink($draft);
            throw new RuntimeException('cannot write the signing key in ' . $this->folder);
        }
        @link($draft, $path);
        @unlink($draft);
        $key = $this->readFile($path);
        if (strlen($key) !== 64) {
            throw new RuntimeException('cannot read the signing key in ' . $this->folder);
        }
        return $key;
    }

    private function readFile(string $path): string
    {
        $text = @file_get_contents($path);
        return $text === false ? '' : substr($text, strlen(self::HEADER));
    }

    public function issueToken(): string
    {
        $claim = time() . '.' . bin2hex(random_bytes(12));
        return $claim . '.' . $this->sign($claim);
    }

    private function sign(string $claim): string
    {
        return substr(hash_hmac('sha256', $claim, $this->key), 0, 32);
    }

    // The token's identity when it is genuine and of the right age, else null.
    public function validToken(?string $token): ?string
    {
        if ($token === null || !preg_match('/^(\d{1,12})\.([0-9a-f]{24})\.([0-9a-f]{32})\z/', $token, $m)
            || !hash_equals($this->sign($m[1] . '.' . $m[2]), $m[3])) {
            return null;
        }
        $age = time() - (int) $m[1];
        return $age >= TOKEN_DELAY_SECONDS && $age <= TOKEN_LIFETIME_SECONDS ? $m[2] : null;
    }

    // Client addresses and visitor addresses are kept only as keyed hashes.
    public function tag(string $text): string
    {
        return substr(hash_hmac('sha256', $text, $this->key), 0, 20);
    }

    // Everything between begin() and end() is one step for all requests of this form.
    public function begin(): void
    {
        $path = $this->folder . '/state.php';
        $this->lock = @fopen($path, 'c+');
        if ($this->lock === false || !flock($this->lock, LOCK_EX)) {
            throw new RuntimeException("cannot lock $path");
        }
        $text = substr((string) stream_get_contents($this->lock), strlen(self::HEADER));
        $state = json_decode($text, true);
        $this->state = is_array($state) ? $state : [];
        $now = time();
        $this->state['used'] = array_filter($this->state['used'] ?? [], fn ($until) => $until >= $now);
    }

    public function end(bool $save): void
    {
        if ($save) {
            ftruncate($this->lock, 0);
            rewind($this->lock);
            fwrite($this->lock, self::HEADER . json_encode($this->state));
            fflush($this->lock);
        }
        flock($this->lock, LOCK_UN);
        fclose($this->lock);
        $this->lock = null;
    }

    public function isUsed(string $id): bool
    {
        return isset($this->state['used'][$id]);
    }

    public function markUsed(string $id): void
    {
        $this->state['used'][$id] = time() + TOKEN_LIFETIME_SECONDS;
    }

    public function release(string $id): void
    {
        unset($this->state['used'][$id]);
    }

    // Counts one event for who within the window when fewer than limit are there already.
    public function take(string $kind, string $who, int $limit, int $window): bool
    {
        $now = time();
        $times = array_values(array_filter($this->state[$kind][$who] ?? [], fn ($t) => $t > $now - $window));
        $allowed = count($times) < $limit;
        if ($allowed) {
            $times[] = $now;
        }
        $this->state[$kind][$who] = $times;
        if ($times === []) {
            unset($this->state[$kind][$who]);
        }
        return $allowed;
    }

    public function prune(int $window): void
    {
        $now = time();
        foreach (['submissions', 'mails', 'copies', 'copiesTo'] as $kind) {
            foreach ($this->state[$kind] ?? [] as $who => $times) {
                if (max($times) <= $now - $window) {
                    unset($this->state[$kind][$who]);
                }
            }
        }
    }
}

// The sender's network: one address, or the /64 network of an IPv6 address.
function clientAddress(): string
{
    $address = (string) ($_SERVER['REMOTE_ADDR'] ?? '');
    $packed = @inet_pton($address);
    return $packed !== false && strlen($packed) === 16 ? bin2hex(substr($packed, 0, 8)) . '::/64' : $address;
}

// ---- Submission ----------------------------------------------------------------------------

// The visitor's file as it will be attached, or null; it is read from PHP's own temporary file,
// which PHP removes at the end of the request.
function uploadedFile(): ?array
{
    $file = $_FILES['_upload'] ?? null;
    if (!is_array($file) || !is_string($file['name'] ?? null) || $file['error'] === UPLOAD_ERR_NO_FILE) {
        return null;
    }
    if (in_array($file['error'], [UPLOAD_ERR_INI_SIZE, UPLOAD_ERR_FORM_SIZE], true)
        || $file['size'] > MAX_UPLOAD_BYTES) {
        refuse('The attached file is larger than 2 MB.');
    }
    $content = $file['error'] === UPLOAD_ERR_OK && is_uploaded_file($file['tmp_name'])
        ? file_get_contents($file['tmp_name']) : false;
    if ($content === false) {
        refuse('The attached file could not be received.');
    }
    $type = (string) (new finfo(FILEINFO_MIME_TYPE))->buffer($content);
    return [
        'name' => safeFileName($file['name']),
        'content' => $content,
        'type' => preg_match('~^[a-z0-9][a-z0-9!#$&^_.+-]*/[a-z0-9][a-z0-9!#$&^_.+-]*\z~i', $type)
            ? strtolower($type) : 'application/octet-stream',
    ];
}

// The last part of the visitor's path, without controls, quotes, slashes or leading dots.
function safeFileName(string $name): string
{
    $name = basename(strtr(withoutControls($name), '\\', '/'));
    $name = trim(preg_replace('/["\\\\\/:*?<>|]+/', '_', oneLine($name)), ' .');
    preg_match('/^.{0,100}/su', $name, $start);
    return $start[0] !== '' ? $start[0] : 'attachment';
}

// Values of the element fields, in order; what the description does not offer counts as empty.
function collectValues(array $form, Request $request, ?array $upload, ?string &$recipient): array
{
    $values = [];
    foreach ($form['fields'] as $field) {
        $sent = $request->get($field['name']);
        $masked = false;
        switch ($field['kind']) {
            case 'text':
                $value = str_replace(["\r\n", "\r"], "\n", $sent ?? '');
                $masked = $field['password'] && $value !== '';
                if ($field['required'] && trim($value) === '') {
                    refuse($form['reqMessage'] !== '' ? $form['reqMessage'] : DEFAULT_REQUIRED_MESSAGE);
                }
                break;
            case 'choice':
                $value = in_array($sent, $field['choices'], true) ? $sent : '';
                break;
            case 'contact':
                $index = $request->get('_recipient');
                $value = '';
                if ($index !== null) {
                    if (!preg_match('/^\d{1,6}\z/', $index) || (int) $index >= count($field['items'])) {
                        refuse('The chosen recipient is not on this form.');
                    }
                    [$value, $recipient] = $field['items'][(int) $index];
                }
                break;
            case 'upload':
                $value = $upload === null ? '' : sprintf('%s (%d bytes)', $upload['name'], strlen($upload['content']));
                break;
        }
        $values[] = [$field['name'], $value, $masked];
    }
    return $values;
}

function bodyText(string $text, string $indent = ''): string
{
    return str_replace("\n", "\r\n" . $indent, str_replace(["\r\n", "\r"], "\n", $text));
}

// Continuation lines are indented so that no value can pass for a line of its own.
function resultsText(array $values, bool $maskPasswords): string
{
    $lines = [];
    foreach ($values as [$name, $value, $masked]) {
        $value = $masked && $maskPasswords ? PASSWORD_MASK : $value;
        $lines[] = $value === '' ? $name . ':' : $name . ': ' . bodyText($value, '  ');
    }
    return implode("\r\n", $lines) . "\r\n";
}

// Never from the request: the Host header is the visitor's to choose.
function senderAddress(array $addresses): string
{
    if (isEmail(SENDER_ADDRESS)) {
        return SENDER_ADDRESS;
    }
    $domain = strtolower(substr((string) strrchr($addresses[0] ?? '', '@'), 1));
    return 'noreply@' . (preg_match('/^[a-z0-9.-]+\z/', $domain) ? $domain : 'localhost');
}

// Quoted-printable keeps every line short enough for any mail server, whatever was typed.
function textPart(string $text): array
{
    return [
        'Content-Type: text/plain; charset=UTF-8',
        'Content-Transfer-Encoding: quoted-printable',
        quoted_printable_encode($text),
    ];
}

// An ASCII name goes as it is; any other as RFC 2231 asks, and as an encoded word in the type
// for mail programs that look only there.
function attachmentPart(array $file): array
{
    $name = $file['name'];
    $ascii = !preg_match('/[^\x20-\x7E]/', $name);
    return [
        'Content-Type: ' . $file['type'] . '; name="' . ($ascii ? $name : encodeHeader($name)) . '"',
        'Content-Transfer-Encoding: base64',
        'Content-Disposition: attachment; '
            . ($ascii ? 'filename="' . $name . '"' : "filename*=UTF-8''" . rawurlencode($name)),
        rtrim(chunk_split(base64_encode($file['content']), 76, "\r\n")),
    ];
}

function sendMail(string $from, string $to, string $subject, string $text, ?string $replyTo, ?array $file): bool
{
    $headers = ['From: ' . $from, 'MIME-Version: 1.0'];
    if ($replyTo !== null) {
        $headers[] = 'Reply-To: ' . $replyTo;
    }
    $text = textPart($text);
    if ($file === null) {
        $body = array_pop($text);
        $headers = array_merge($headers, $text);
    } else {
        $boundary = '=_part_' . bin2hex(random_bytes(12));
        $headers[] = 'Content-Type: multipart/mixed; boundary="' . $boundary . '"';
        $body = '';
        foreach ([$text, attachmentPart($file)] as $part) {
            $content = array_pop($part);
            $body .= "--$boundary\r\n" . implode("\r\n", $part) . "\r\n\r\n" . $content . "\r\n";
        }
        $body .= "--$boundary--\r\n";
    }
    return mail($to, encodeHeader(oneLine($subject)), $body, implode("\r\n", $headers));
}

function resultsFileName(string $saveFile): ?string
{
    // Written out in pieces so that publishing fills in only the line at the top.
    if ($saveFile === '[' . 'FILENAME]' || $saveFile === '') {
        return null;
    }
    $name = basename(strtr($saveFile, '\\', '/'));
    $extension = strtolower(pathinfo($name, PATHINFO_EXTENSION));
    // The file is public: a script or page name would let visitors run code or plant pages.
    if (!preg_match('/^[A-Za-z0-9_-][A-Za-z0-9_.-]*\z/', $name)
        || !in_array($extension, SAFE_RESULT_EXTENSIONS, true)) {
        logProblem("results file name '$name' refused");
        return null;
    }
    return __DIR__ . '/' . $name;
}

// One whole line or nothing: written under the lock in a single call.
function appendResults(string $path, array $values): bool
{
    $row = fn (array $cells) => implode("\t", preg_replace('/[\x00-\x1F\x7F]/', ' ', $cells)) . "\r\n";
    $file = @fopen($path, 'c+');
    if ($file === false || !flock($file, LOCK_EX)) {
        logProblem("cannot write the results file $path: " . (error_get_last()['message'] ?? ''));
        return false;
    }
    $text = '';
    // The designer publishes the file holding a single line break.
    if (fstat($file)['size'] <= 16 && trim((string) stream_get_contents($file)) === '') {
        ftruncate($file, 0);
        $text = $row(array_merge(['Date'], array_column($values, 0)));
    }
    $text .= $row(array_merge([date('Y-m-d H:i:s')], array_column($values, 1)));
    fseek($file, 0, SEEK_END);
    $written = fwrite($file, $text) === strlen($text) && fflush($file);
    if (!$written) {
        logProblem("cannot write the results file $path");
    }
    flock($file, LOCK_UN);
    fclose($file);
    return $written;
}

function thankYouPage(string $page): ?string
{
    $page = trim($page);
    return $page !== '' && preg_match('~^(https?://|[^:]*$)~i', $page) ? $page : null;
}

function accepted(array $form): never
{
    $page = thankYouPage($form['page']);
    answer($page === null ? ['result' => 'ok'] : ['result' => 'ok', 'page' => $page]);
}

function issueToken(): never
{
    $guard = Guard::open();
    if ($guard === null) {
        refuse('No token can be issued.');
    }
    answer(['result' => 'ok', 'token' => $guard->issueToken(), 'delay' => TOKEN_DELAY_SECONDS,
        'ttl' => TOKEN_LIFETIME_SECONDS]);
}

// What the limits allow this submission, counted at once; null when it cannot go anywhere.
function allowance(Guard $guard, string $tokenId, bool $recordable, ?string $visitor): ?array
{
    $client = $guard->tag(clientAddress());
    $guard->prune(86400);
    if (!$guard->take('submissions', $client, SUBMISSIONS_PER_CLIENT_HOUR, 3600)) {
        return null;
    }
    $mail = $guard->take('mails', $client, RESULT_MAILS_PER_CLIENT_HOUR, 3600);
    if (!$mail && !$recordable) {
        return null;
    }
    // A copy goes only with the results mail, and only while neither the visitor's client nor
    // the address has had its share.
    $copy = $mail && $visitor !== null
        && $guard->take('copies', $client, VISITOR_COPIES_PER_CLIENT_HOUR, 3600)
        && $guard->take('copiesTo', $guard->tag(strtolower($visitor)), VISITOR_COPIES_PER_ADDRESS_DAY, 86400);
    $guard->markUsed($tokenId);
    return ['mail' => $mail, 'copy' => $copy];
}

function handle(string $saveFile): never
{
    $method = $_SERVER['REQUEST_METHOD'] ?? '';
    if ($method === 'GET' && ($_GET['_token'] ?? null) === '1') {
        issueToken();
    }
    if ($method !== 'POST') {
        header('Allow: POST');
        refuse('Only POST requests are accepted.', 405);
    }
    if ((int) ($_SERVER['CONTENT_LENGTH'] ?? 0) > MAX_REQUEST_BYTES) {
        refuse('The form data is larger than 3 MB.');
    }
    $type = strtolower(trim(explode(';', (string) ($_SERVER['CONTENT_TYPE'] ?? ''))[0]));
    if ($type !== 'multipart/form-data' && $type !== 'application/x-www-form-urlencoded') {
        refuse('The form data could not be read.');
    }
    $request = new Request($type === 'multipart/form-data');
    $form = readDescription(descriptionPath($request->formName()));
    if ($request->fieldCount() > $form['sentFields']) {
        refuse('The form sent more than its ' . $form['sentFields'] . ' fields.');
    }
    $request->parse();

    $guard = Guard::open();
    $tokenId = $guard?->validToken($request->get('_token'));
    // Bots get the answer people get, and learn nothing from it.
    if (($request->get('_website') ?? '') !== '' || ($guard !== null && $tokenId === null)) {
        accepted($form);
    }

    $recipient = null;
    $upload = uploadedFile();
    $values = collectValues($form, $request, $upload, $recipient);
    $owners = array_filter(array_map('trim', explode(',', $form['mailTo'])), fn ($a) => $a !== '');
    $to = $recipient !== null ? [$recipient] : $owners;
    if ($to === [] || count(array_filter($to, 'isEmail')) !== count($to)) {
        logProblem('no valid results address in ' . basename($request->get('_form')));
        refuse('The form has no valid results address.');
    }
    $results = array_merge($values, array_map(fn ($h) => [$h[0], $h[1], false], $form['hidden']));
    $visitor = $form['emailBox'] === null ? '' : trim((string) $request->get($form['emailBox']));
    $visitor = isEmail($visitor) ? $visitor : null;
    $resultsFile = resultsFileName($saveFile);

    $allowed = ['mail' => true, 'copy' => false];
    if ($guard !== null) {
        $guard->begin();
        if ($guard->isUsed($tokenId)) {
            $guard->end(false);
            accepted($form);
        }
        $allowed = allowance($guard, $tokenId, $resultsFile !== null, $form['emailUser'] ? $visitor : null);
        $guard->end(true);
        if ($allowed === null) {
            refuse(TOO_MANY_MESSAGE);
        }
    }

    $from = senderAddress(array_merge($owners, $to));
    $recorded = $resultsFile !== null && appendResults($resultsFile, $results);
    $mailed = $allowed['mail']
        && sendMail($from, implode(', ', $to), $form['subject'], resultsText($results, false), $visitor, $upload);
    if (!$mailed && $allowed['mail']) {
        logProblem('mail() failed');
    }
    if (!$recorded && !$mailed) {
        if ($guard !== null) {
            $guard->begin();
            $guard->release($tokenId);
            $guard->end(true);
        }
        refuse(NOT_SENT_MESSAGE);
    }
    // What was recorded or mailed is accepted, whatever happens to the copy.
    try {
        if ($allowed['copy']) {
            $copy = resultsText($results, true);
            $copy .= $form['autoResponse'] === '' ? '' : "\r\n" . bodyText($form['autoResponse']) . "\r\n";
            if (!sendMail($from, $visitor, $form['subject'], $copy, null, null)) {
                logProblem('mail() failed for the copy to the visitor');
            }
        }
    } catch (Throwable $e) {
        logProblem($e->getMessage());
    }
    accepted($form);
}

try {
    handle($saveFile);
} catch (Throwable $e) {
    logProblem($e->getMessage());
    refuse(NOT_SENT_MESSAGE);
}

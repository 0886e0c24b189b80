-- Small, fixed rows the tests read. Terminal log: 205 generated rows (two and a bit pages),
-- row 205 with a NULL type, row 204 with a UTF-8 name and NULL ip.
TRUNCATE TABLE talklog_bak;
TRUNCATE TABLE terminallog;
TRUNCATE TABLE userlog;

INSERT INTO terminallog (id, date, terminalId, name, type, ip, action)
SELECT seq, CONCAT(1700000000 + seq * 60), 100 + seq % 10, CONCAT('Term', 100 + seq % 10),
       ELT(1 + seq % 3, 'IP', 'PR', 'CAP'), CONCAT('192.168.1.', seq % 250), CONCAT('event ', seq)
FROM seq_1_to_205;
UPDATE terminallog SET type = NULL WHERE id = 205;
UPDATE terminallog SET name = '大厅终端', ip = NULL WHERE id = 204;

INSERT INTO talklog_bak VALUES
 (1, '1700000100', '1700000160', 601, 602, 'Desk A', 'Desk B', '1', 'call', '/rec/1.mp3'),
 (2, '1700000200', NULL, 603, NULL, 'Desk C', NULL, '2', 'broadcast', NULL),
 (3, '1700000300', '1700000330', 605, 604, 'Desk D', 'Desk E', '3', 'intercom', '');

INSERT INTO userlog VALUES
 (1, 'admin', '10.0.0.5', '1700000010', 'login'),
 (2, 'admin', '10.0.0.5', '1700000020', NULL),
 (3, NULL, NULL, NULL, 'changed volume');

-- Some thousands of plausible log rows for the demo.
TRUNCATE TABLE talklog_bak;
TRUNCATE TABLE terminallog;
TRUNCATE TABLE userlog;

INSERT INTO terminallog (id, date, terminalId, name, type, ip, action)
SELECT seq, CONCAT(1765000000 + seq * 97), 101 + seq % 40, CONCAT('Terminal ', 101 + seq % 40),
       ELT(1 + seq % 4, 'IP', 'PR', 'CAP', 'AMP'), CONCAT('192.168.10.', 11 + seq % 40),
       ELT(1 + seq % 5, 'online', 'offline', 'broadcast start', 'broadcast stop', 'volume changed')
FROM seq_1_to_4000;

INSERT INTO talklog_bak (id, begin_time, end_time, callerId, calledId, callerName, calledName,
                         type, source_name, recordfile)
SELECT seq, CONCAT(1765000000 + seq * 311), CONCAT(1765000000 + seq * 311 + 15 + seq % 240),
       601 + seq % 8, 601 + (seq + 3) % 8, CONCAT('Desk ', 601 + seq % 8),
       CONCAT('Desk ', 601 + (seq + 3) % 8), CONCAT(1 + seq % 4),
       ELT(1 + seq % 3, 'call', 'broadcast', 'intercom'),
       IF(seq % 3 = 0, CONCAT('/record/talk_', seq, '.mp3'), NULL)
FROM seq_1_to_3000;

INSERT INTO userlog (id, name, ip, date, content)
SELECT seq, ELT(1 + seq % 3, 'admin', 'operator', 'guard'), CONCAT('192.168.10.', 200 + seq % 5),
       CONCAT(1765000000 + seq * 523),
       ELT(1 + seq % 6, 'login', 'logout', 'task started', 'task stopped', 'terminal renamed',
           'volume changed')
FROM seq_1_to_2000;

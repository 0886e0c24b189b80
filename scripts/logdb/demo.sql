-- Some thousands of plausible log rows for the demo. Every talk row with a recording names one
-- of the three recordings of ovp-sim's demo library (ovp-sim stalls rec_0003.mp3 by default).
-- Talk types run from 0 to 11, so both talk pages show each of their type texts and the text of
-- a number past their tables; some terminal rows have no type.
-- The last rows carry Chinese names and names with double quotes, commas and line breaks.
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
       CONCAT('Desk ', 601 + (seq + 3) % 8), CONCAT(seq % 12),
       ELT(1 + seq % 3, 'call', 'broadcast', 'intercom'),
       IF(seq % 3 = 0, CONCAT('/media/talk_record_file/2026-12-15/rec_000', 1 + seq DIV 3 % 3, '.mp3'), NULL)
FROM seq_1_to_3000;

INSERT INTO userlog (id, name, ip, date, content)
SELECT seq, ELT(1 + seq % 3, 'admin', 'operator', 'guard'), CONCAT('192.168.10.', 200 + seq % 5),
       CONCAT(1765000000 + seq * 523),
       ELT(1 + seq % 6, 'login', 'logout', 'task started', 'task stopped', 'terminal renamed',
           'volume changed')
FROM seq_1_to_2000;

UPDATE terminallog SET type = NULL WHERE id % 50 = 0;
UPDATE terminallog SET name = '教学楼 "A" 座, 三楼\n走廊' WHERE id = 4000;
UPDATE terminallog SET name = '大厅终端' WHERE id = 3999;
UPDATE talklog_bak SET callerName = '值班室 "总台", 一号', calledName = '操场\n东侧' WHERE id = 3000;
UPDATE talklog_bak SET callerName = '校门', calledName = '教务处' WHERE id = 2999;
UPDATE userlog SET name = '管理员', content = '修改 "系统名称", 旧值\n新值' WHERE id = 2000;

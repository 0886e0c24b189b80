-- A terminal log of a million rows for the page benchmark.
TRUNCATE TABLE terminallog;
INSERT INTO terminallog (id, date, terminalId, name, type, ip, action)
SELECT seq, CONCAT(1700000000 + seq * 7), 100 + seq % 500, CONCAT('Terminal ', 100 + seq % 500),
       ELT(1 + seq % 4, 'IP', 'PR', 'CAP', 'AMP'), CONCAT('10.1.', seq % 250, '.', seq % 251),
       ELT(1 + seq % 5, 'online', 'offline', 'broadcast start', 'broadcast stop', 'volume changed')
FROM seq_1_to_1000000;

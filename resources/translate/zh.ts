<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>NxTalkLogInfoForm</name>
    <message>
        <source>Talk Log</source>
        <translation>对讲日志</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Caller Code</source>
        <translation>主叫编号</translation>
    </message>
    <message>
        <source>Caller Name</source>
        <translation>主叫名称</translation>
    </message>
    <message>
        <source>Called Code</source>
        <translation>被叫编号</translation>
    </message>
    <message>
        <source>Called Name</source>
        <translation>被叫名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>EmergencyHelp</source>
        <translation>紧急求助</translation>
    </message>
    <message>
        <source>Talkback</source>
        <translation>对讲</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>广播</translation>
    </message>
    <message>
        <source>Login Out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Sound Source Broadcast</source>
        <translation>音源广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Ring By Call</source>
        <translation>呼叫振铃</translation>
    </message>
    <message>
        <source>TalkingMonitor</source>
        <translation>对讲监听</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Talkback log server connect error!</source>
        <translation>对讲日志服务器连接错误!</translation>
    </message>
</context>
<context>
    <name>NxLocalTarget</name>
    <message>
        <source>%1 already exists.
Replace it?</source>
        <translation>%1 已存在。
是否替换？</translation>
    </message>
</context>
<context>
    <name>NxTalkRecordForm</name>
    <message>
        <source>Record List</source>
        <translation>录音列表</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Caller Code</source>
        <translation>主叫编号</translation>
    </message>
    <message>
        <source>Caller Name</source>
        <translation>主叫名称</translation>
    </message>
    <message>
        <source>Called Code</source>
        <translation>被叫编号</translation>
    </message>
    <message>
        <source>Called Name</source>
        <translation>被叫名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Tts</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Talkback</source>
        <translation>对讲</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>广播</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Talkback log server connect error!</source>
        <translation>对讲日志服务器连接错误!</translation>
    </message>
</context>
<context>
    <name>NxTermLogInfoForm</name>
    <message>
        <source>Terminal Log</source>
        <translation>终端日志</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Terminal Id</source>
        <translation>终端编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Talkback log server connect error!</source>
        <translation>对讲日志服务器连接错误!</translation>
    </message>
</context>
<context>
    <name>NxUserLogInfoForm</name>
    <message>
        <source>User Log</source>
        <translation>用户日志</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Talkback log server connect error!</source>
        <translation>对讲日志服务器连接错误!</translation>
    </message>
</context>
<context>
    <name>fCommonTableForm</name>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>NxCapInfoForm</name>
    <message>
        <source>The capture unit list could not be read from the server!</source>
        <translation>采集列表读取失败！</translation>
    </message>
    <message>
        <source>CaptureList</source>
        <translation>采集列表</translation>
    </message>
    <message>
        <source>CapVol</source>
        <translation>采集音量</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Call Config</source>
        <translation>呼叫配置</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>General</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Medium </source>
        <translation>中等</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高等</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>广播中</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
</context>
<context>
    <name>NxD61SettingDialog</name>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误！</translation>
    </message>
    <message>
        <source>Setting Monitor List Error!</source>
        <translation>设置监听名单错误！</translation>
    </message>
    <message>
        <source>Setting Ss Task List Error!</source>
        <translation>设置音源名单错误！</translation>
    </message>
    <message>
        <source>Setting Region List Error!</source>
        <translation>设置分区名单错误！</translation>
    </message>
    <message>
        <source>Monitor list</source>
        <translation>监听名单</translation>
    </message>
    <message>
        <source>The monitor list could not be read; it is left unchanged on the server.</source>
        <translation>监听名单读取失败，服务器上的名单保持不变。</translation>
    </message>
    <message>
        <source>Sound-source list</source>
        <translation>音源名单</translation>
    </message>
    <message>
        <source>The sound-source list could not be read; it is left unchanged on the server.</source>
        <translation>音源名单读取失败，服务器上的名单保持不变。</translation>
    </message>
    <message>
        <source>Region list</source>
        <translation>分区名单</translation>
    </message>
    <message>
        <source>The region list could not be read; it is left unchanged on the server.</source>
        <translation>分区名单读取失败，服务器上的名单保持不变。</translation>
    </message>
</context>
<context>
    <name>NxD62InfoForm</name>
    <message>
        <source>The mobile terminal list could not be read from the server!</source>
        <translation>移动设备列表读取失败！</translation>
    </message>
    <message>
        <source>Call Config</source>
        <translation>通话配置</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>NxFAlarmInfoForm</name>
    <message>
        <source>The fire-alarm interface list could not be read from the server!</source>
        <translation>消防联动列表读取失败！</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>fD54TableForm</name>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
</context>
<context>
    <name>NxDialog</name>
    <message>
        <source>Manager Center</source>
        <translation>管理中心</translation>
    </message>
</context>
<context>
    <name>BaseSetNameDialog</name>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
</context>
<context>
    <name>NxD52InfoForm</name>
    <message>
        <source>The call microphone list could not be read from the server!</source>
        <translation>呼叫话筒列表读取失败！</translation>
    </message>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Call Config</source>
        <translation>呼叫配置</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Login Out</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Sound Source Broadcast</source>
        <translation>音源广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Ring By Call</source>
        <translation>呼叫振铃</translation>
    </message>
    <message>
        <source>Talking</source>
        <translation>通话中</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>EmergencyBroadcast</source>
        <translation>紧急广播</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Button Call Config Setting Error!</source>
        <translation>按键呼叫配置设置错误!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>NxD52SettingDialog</name>
    <message>
        <source>Middle key</source>
        <translation>中键</translation>
    </message>
    <message>
        <source>Left key</source>
        <translation>左键</translation>
    </message>
    <message>
        <source>Right key</source>
        <translation>右键</translation>
    </message>
    <message>
        <source>Alarm input</source>
        <translation>报警输入</translation>
    </message>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空!</translation>
    </message>
</context>
<context>
    <name>NxD54InfoForm</name>
    <message>
        <source>The LED microphone list could not be read from the server!</source>
        <translation>紧急话筒列表读取失败！</translation>
    </message>
    <message>
        <source>Emergency Phone</source>
        <translation>紧急话筒</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Login Out</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Sound Source Broadcast</source>
        <translation>音源广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Ring By Call</source>
        <translation>呼叫振铃</translation>
    </message>
    <message>
        <source>Talking</source>
        <translation>通话中</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>EmergencyBroadcast</source>
        <translation>紧急广播</translation>
    </message>
    <message>
        <source>Left Move</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Right Move</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Up Move</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down Move</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Move Mode</source>
        <translation>移动模式</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Text Content</source>
        <translation>显示内容</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Button Call Config Setting Error!</source>
        <translation>按键呼叫配置设置错误!</translation>
    </message>
    <message>
        <source>Led Config Setting Error!</source>
        <translation>LED配置设置错误!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>NxD54SettingDialog</name>
    <message>
        <source>Call key</source>
        <translation>呼叫键</translation>
    </message>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>Left Move</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Right Move</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Up Move</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down Move</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空!</translation>
    </message>
</context>
<context>
    <name>NxLateRemovals</name>
    <message>
        <source>The server refused to delete %1.</source>
        <translation>服务器拒绝删除%1。</translation>
    </message>
</context>
<context>
    <name>NxPlayerInfoForm</name>
    <message>
        <source>The server refused the change of %1.</source>
        <translation>服务器拒绝了对%1的更改。</translation>
    </message>
    <message>
        <source>The play terminal list could not be read from the server!</source>
        <translation>广播终端列表读取失败！</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>广播中</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>EmergencyBroadcast</source>
        <translation>紧急广播</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>开路</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>短路</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>检测中</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>PRTerm</source>
        <translation>PR终端</translation>
    </message>
    <message>
        <source>IPTerm</source>
        <translation>IP功放</translation>
    </message>
    <message>
        <source>KRTSTerm</source>
        <translation>KRT-S终端</translation>
    </message>
    <message>
        <source>KRTTerm</source>
        <translation>KRT终端</translation>
    </message>
    <message>
        <source>CLTerm</source>
        <translation>CL终端</translation>
    </message>
    <message>
        <source>01Term</source>
        <translation>01终端</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>NxBaseTaskMgrForm</name>
    <message>
        <source>The late answer has come: the server refused to delete the task &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝删除任务“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to add the task &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝添加任务“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused the change of the task &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝更改任务“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to start the task &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝启动任务“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to stop the task &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝停止任务“%1”。</translation>
    </message>
    <message>
        <source>The task list could not be read from the server!</source>
        <translation>任务列表读取失败！</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Task List</source>
        <translation>任务列表</translation>
    </message>
    <message>
        <source>Broadcast Type</source>
        <translation>广播类型</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Play Volume</source>
        <translation>播放音量</translation>
    </message>
    <message>
        <source>File Play Broadcast</source>
        <translation>文件广播</translation>
    </message>
    <message>
        <source>Cap Broadcast</source>
        <translation>采集广播</translation>
    </message>
    <message>
        <source>TTS Broadcast</source>
        <translation>文本广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Illegality</source>
        <translation>非法</translation>
    </message>
    <message>
        <source>Task is runnig, it is not editable!</source>
        <translation>任务正在运行，不可以编辑!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
    <message>
        <source>Start Error!</source>
        <translation>执行任务失败!</translation>
    </message>
    <message>
        <source>Stop Error!</source>
        <translation>停止任务失败!</translation>
    </message>
</context>
<context>
    <name>NxDeletedWatch</name>
    <message>
        <source>This record was deleted on the server meanwhile. Nothing was sent for it.</source>
        <translation>该记录已在服务器上被删除，未发送任何更改。</translation>
    </message>
    <message>
        <source>%1 was deleted on the server meanwhile and is left out.</source>
        <translation>%1 已在服务器上被删除，已将其移除。</translation>
    </message>
</context>
<context>
    <name>NxJoinedText</name>
    <message>
        <source>The name must not contain "#$%", "!!!" or "@#$%"!</source>
        <translation>名称不可以包含"#$%"、"!!!"或"@#$%"!</translation>
    </message>
</context>
<context>
    <name>NxTermMerge</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Default volume</source>
        <translation>默认音量</translation>
    </message>
    <message>
        <source>Default amplifier power</source>
        <translation>默认功放电源</translation>
    </message>
    <message>
        <source>Default setting enabled</source>
        <translation>启用默认设置</translation>
    </message>
    <message>
        <source>Warning temperature</source>
        <translation>报警温度</translation>
    </message>
    <message>
        <source>Fan temperature</source>
        <translation>风扇温度</translation>
    </message>
    <message>
        <source>Maximum volume</source>
        <translation>最大音量</translation>
    </message>
    <message>
        <source>TCP transport</source>
        <translation>TCP传输</translation>
    </message>
    <message>
        <source>Capture volume</source>
        <translation>采集音量</translation>
    </message>
    <message>
        <source>Talk volume</source>
        <translation>通话音量</translation>
    </message>
    <message>
        <source>Ring volume</source>
        <translation>铃声音量</translation>
    </message>
    <message>
        <source>Broadcast volume</source>
        <translation>广播音量</translation>
    </message>
    <message>
        <source>Push-to-talk mode</source>
        <translation>按键通话模式</translation>
    </message>
    <message>
        <source>LED colour</source>
        <translation>LED颜色</translation>
    </message>
    <message>
        <source>LED move mode</source>
        <translation>LED移动模式</translation>
    </message>
    <message>
        <source>LED switch time</source>
        <translation>LED切换时间</translation>
    </message>
    <message>
        <source>LED text</source>
        <translation>LED文字</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Trigger type</source>
        <translation>触发类型</translation>
    </message>
</context>
<context>
    <name>NxFAlarmSettingDialog</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
</context>
<context>
    <name>NxMicBasicFields</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Capture volume</source>
        <translation>采集音量</translation>
    </message>
    <message>
        <source>Talk volume</source>
        <translation>通话音量</translation>
    </message>
    <message>
        <source>Ring volume</source>
        <translation>铃声音量</translation>
    </message>
    <message>
        <source>Broadcast volume</source>
        <translation>广播音量</translation>
    </message>
    <message>
        <source>Push-to-talk mode</source>
        <translation>按键通话模式</translation>
    </message>
    <message>
        <source>LED colour</source>
        <translation>LED颜色</translation>
    </message>
    <message>
        <source>LED move mode</source>
        <translation>LED移动模式</translation>
    </message>
    <message>
        <source>LED switch time</source>
        <translation>LED切换时间</translation>
    </message>
    <message>
        <source>LED text</source>
        <translation>LED文字</translation>
    </message>
</context>
<context>
    <name>NxKeyRowsMerge</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>NxUnanswered</name>
    <message>
        <source>No answer came in time. The change may have been made: the page shows what the server holds now.</source>
        <translation>服务器未及时应答。更改可能已经生效：页面显示的是服务器现在保存的内容。</translation>
    </message>
    <message>
        <source>No answer came in time. The change may have been made.</source>
        <translation>服务器未及时应答。更改可能已经生效。</translation>
    </message>
    <message>
        <source>No answer came in time. The list is shown as soon as it comes.</source>
        <translation>服务器未及时应答。列表一到即会显示。</translation>
    </message>
</context>
<context>
    <name>NxSetCapDialog</name>
    <message>
        <source>The name cannot be empty！</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>NxPlanDataMgr</name>
    <message>
        <source>Tts</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Captrue</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>Media File</source>
        <translation>媒体文件</translation>
    </message>
</context>
<context>
    <name>NxPlanListForm</name>
    <message>
        <source>Plan List</source>
        <translation>预案列表</translation>
    </message>
    <message>
        <source>Source Type</source>
        <translation>音源类型</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>优先级</translation>
    </message>
</context>
<context>
    <name>NxPlanTaskEditDialog</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>New Sound Source Task</source>
        <translation>新建音源任务</translation>
    </message>
    <message>
        <source>Sound Source Task Edit</source>
        <translation>音源任务编辑</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空!</translation>
    </message>
    <message>
        <source>Play times or counts must be selected!</source>
        <translation>必须选择播放时长或播放次数!</translation>
    </message>
    <message>
        <source>Play time con't be 0!</source>
        <translation>播放时长不能为0!</translation>
    </message>
    <message>
        <source>Play counts con't be 0!</source>
        <translation>播放次数不能为0!</translation>
    </message>
    <message>
        <source>Please select play file!</source>
        <translation>请选择播放文件!</translation>
    </message>
    <message>
        <source>Please select terminal!</source>
        <translation>请选择终端!</translation>
    </message>
    <message>
        <source>Tts content can't be empty!</source>
        <translation>TTS内容不能为空!</translation>
    </message>
    <message>
        <source>The file name must not contain "@#$%", "#$%" or "!!!":
%1</source>
        <translation>文件名不可以包含"@#$%"、"#$%"或"!!!"：
%1</translation>
    </message>
</context>
<context>
    <name>NxPlanTaskMgrForm</name>
    <message>
        <source>Sound Source List</source>
        <translation>音源列表</translation>
    </message>
    <message>
        <source>Add Error!</source>
        <translation>添加错误!</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>编辑错误!</translation>
    </message>
    <message>
        <source>Mic broadcast it is not editable!</source>
        <translation>话筒广播不可以编辑!</translation>
    </message>
    <message>
        <source>Task is runnig, it is not editable!</source>
        <translation>任务正在运行，不可以编辑!</translation>
    </message>
</context>
<context>
    <name>NxSetNameFormCtr</name>
    <message>
        <source>Name too long! At most %1 bytes.</source>
        <translation>名称过长!最多 %1 字节。</translation>
    </message>
</context>
<context>
    <name>NxSsTaskMgrForm</name>
    <message>
        <source>Add Error!</source>
        <translation>添加错误!</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>编辑错误!</translation>
    </message>
    <message>
        <source>Task is runnig, it is not editable!</source>
        <translation>任务正在运行，不可以编辑!</translation>
    </message>
</context>
<context>
    <name>InfoCenterMgr</name>
    <message>
        <source>Programme Source</source>
        <translation>音源管理</translation>
    </message>
    <message>
        <source>Terminal Manage</source>
        <translation>终端管理</translation>
    </message>
    <message>
        <source>Advanced Setup </source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>User Log</source>
        <translation>日志管理</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录音管理</translation>
    </message>
</context>
<context>
    <name>InfoCenterMgrClass</name>
    <message>
        <source>Terminal Type</source>
        <translation>终端类型</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>广播终端</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Emergency Mic</source>
        <translation>应急话筒</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>采集终端</translation>
    </message>
    <message>
        <source>TTS</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Media Mgr</source>
        <translation>媒体管理</translation>
    </message>
    <message>
        <source>Server Group</source>
        <translation>话筒分组</translation>
    </message>
    <message>
        <source>Region Mgr</source>
        <translation>分区管理</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Talkback Record</source>
        <translation>对讲录音</translation>
    </message>
</context>
<context>
    <name>LogExportDialog</name>
    <message>
        <source>Cannot create the file in %1: %2</source>
        <translation>无法在 %1 中创建文件：%2</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>User name is too long: at most 19 bytes (6 Chinese characters)!</source>
        <translation>用户名过长：最多19个字节（6个汉字），请重新输入!</translation>
    </message>
    <message>
        <source>Password is too long: at most 20 characters!</source>
        <translation>密码过长：最多20个字符，请重新输入!</translation>
    </message>
</context>
<context>
    <name>NxGroupInfoForm</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Short Name</source>
        <translation>简称</translation>
    </message>
    <message>
        <source>Camera %1</source>
        <translation>摄像头 %1</translation>
    </message>
    <message>
        <source>LED screen %1</source>
        <translation>LED屏 %1</translation>
    </message>
</context>
<context>
    <name>NxMediaMgrForm</name>
    <message>
        <source>Audio Files (*.mp3)</source>
        <translation>音频文件 (*.mp3)</translation>
    </message>
    <message>
        <source>New Dir</source>
        <translation>新建目录</translation>
    </message>
    <message>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 已存在。</translation>
    </message>
</context>
<context>
    <name>NxTransferJob</name>
    <message>
        <source>Upload Error</source>
        <translation>上传错误</translation>
    </message>
    <message>
        <source>No Answer</source>
        <translation>无应答</translation>
    </message>
</context>
<context>
    <name>NxDownAndUploadViewCtr</name>
    <message>
        <source>Encoding failed!</source>
        <translation>转码失败！</translation>
    </message>
    <message>
        <source>No answer came in time: whether the file was stored is not known.</source>
        <translation>文件服务未及时应答：不知文件是否已存储。</translation>
    </message>
</context>
<context>
    <name>NxMediaTableCtrl</name>
    <message>
        <source>Media Name</source>
        <translation>媒体名称</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>文件大小</translation>
    </message>
</context>
<context>
    <name>NxMediaFile</name>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>NxMediaViewCtrl</name>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Media File</source>
        <translation>媒体文件</translation>
    </message>
    <message>
        <source>No answer came in time about %1. The change may have been made: the folder is listed again.</source>
        <translation>%1：文件服务未及时应答。更改可能已经生效：目录已重新读取。</translation>
    </message>
</context>
<context>
    <name>NxMicGroupEditDialog</name>
    <message>
        <source>All Ring</source>
        <translation>全部振铃</translation>
    </message>
    <message>
        <source>Ring Least First</source>
        <translation>振铃最少优先</translation>
    </message>
    <message>
        <source>Answer Least First</source>
        <translation>接听最少优先</translation>
    </message>
    <message>
        <source>Talk Least First</source>
        <translation>通话最少优先</translation>
    </message>
    <message>
        <source>Fixed Order</source>
        <translation>固定顺序</translation>
    </message>
    <message>
        <source>Mic Group Edit</source>
        <translation>编辑呼叫组</translation>
    </message>
    <message>
        <source>Mic Group New</source>
        <translation>新建呼叫组</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>NxMicGroupInfoForm</name>
    <message>
        <source>The call group list could not be read from the server!</source>
        <translation>服务话筒组列表读取失败！</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Servet Group List</source>
        <translation>服务话筒组列表</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>响铃规则</translation>
    </message>
    <message>
        <source>Ring Time</source>
        <translation>响铃时长</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务话筒</translation>
    </message>
    <message>
        <source>All Ring</source>
        <translation>全部振铃</translation>
    </message>
    <message>
        <source>Ring Least First</source>
        <translation>振铃最少优先</translation>
    </message>
    <message>
        <source>Answer Least First</source>
        <translation>接听最少优先</translation>
    </message>
    <message>
        <source>Talk Least First</source>
        <translation>通话最少优先</translation>
    </message>
    <message>
        <source>Fixed Order</source>
        <translation>固定顺序</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Add Error!</source>
        <translation>添加失败!</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>编辑失败!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败!</translation>
    </message>
    <message>
        <source>The record could not be read again from the server, so nothing was sent.</source>
        <translation>无法从服务器重新读取该记录，未发送任何内容。</translation>
    </message>
    <message>
        <source>The server refused to add &quot;%1&quot;.</source>
        <translation>服务器拒绝添加“%1”。</translation>
    </message>
    <message>
        <source>The server refused the change of &quot;%1&quot;.</source>
        <translation>服务器拒绝修改“%1”。</translation>
    </message>
    <message>
        <source>The server refused to delete &quot;%1&quot;.</source>
        <translation>服务器拒绝删除“%1”。</translation>
    </message>
</context>
<context>
    <name>NxMicInfoForm</name>
    <message>
        <source>The server microphone list could not be read from the server!</source>
        <translation>服务话筒列表读取失败！</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Mic to Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Mic Call Ring</source>
        <translation>话筒呼叫振铃</translation>
    </message>
    <message>
        <source>Talkbacking</source>
        <translation>对讲中</translation>
    </message>
    <message>
        <source>Monitor Terminal</source>
        <translation>监听终端</translation>
    </message>
    <message>
        <source>Mic Stop Service</source>
        <translation>话筒停止服务</translation>
    </message>
    <message>
        <source>EmergencyHelp</source>
        <translation>紧急求助</translation>
    </message>
</context>
<context>
    <name>NxMicRegionList</name>
    <message>
        <source>Region List</source>
        <translation>分区列表</translation>
    </message>
</context>
<context>
    <name>NxRegionEditDialog</name>
    <message>
        <source>Region Edit</source>
        <translation>编辑分区</translation>
    </message>
    <message>
        <source>Region New</source>
        <translation>新建分区</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>NxRegionMgrForm</name>
    <message>
        <source>The region list could not be read from the server!</source>
        <translation>分区列表读取失败！</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Region List</source>
        <translation>分区列表</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Add Error!</source>
        <translation>添加失败!</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>编辑失败!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败!</translation>
    </message>
    <message>
        <source>The record could not be read again from the server, so nothing was sent.</source>
        <translation>无法从服务器重新读取该记录，未发送任何内容。</translation>
    </message>
    <message>
        <source>The server refused to add &quot;%1&quot;.</source>
        <translation>服务器拒绝添加“%1”。</translation>
    </message>
    <message>
        <source>The server refused the change of &quot;%1&quot;.</source>
        <translation>服务器拒绝修改“%1”。</translation>
    </message>
    <message>
        <source>The server refused to delete &quot;%1&quot;.</source>
        <translation>服务器拒绝删除“%1”。</translation>
    </message>
</context>
<context>
    <name>NxSystemSettingForm</name>
    <message>
        <source>Backup Files (*.backup)</source>
        <translation>备份文件 (*.backup)</translation>
    </message>
    <message>
        <source>The new password must be 1 to 6 letters or digits!</source>
        <translation>新密码必须为1到6位字母或数字！</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>The administrator password was changed.</source>
        <translation>管理员密码已修改。</translation>
    </message>
    <message>
        <source>The server refused the new administrator password: the password was not changed.</source>
        <translation>服务器拒绝了新的管理员密码：密码没有修改。</translation>
    </message>
</context>
<context>
    <name>NxTerTableWidgetStr</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>NxTipsInfo</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录?</translation>
    </message>
    <message>
        <source>Current user does not have permission to edit!</source>
        <translation>当前用户没有编辑权限!</translation>
    </message>
    <message>
        <source>Connection timeout!</source>
        <translation>连接超时!</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>NULL Username!</source>
        <translation>用户名为空!</translation>
    </message>
    <message>
        <source>Incorrect username or password!</source>
        <translation>用户名或密码错误!</translation>
    </message>
    <message>
        <source>Terminal can not be removed without offline!</source>
        <translation>终端不在离线状态，不能删除!</translation>
    </message>
    <message>
        <source>Terminal offline,any operation is not allowed !</source>
        <translation>终端离线，不允许任何操作!</translation>
    </message>
    <message>
        <source>Enter DIR failed, DIR does not exist,or contains illegal characters!</source>
        <translation>进入目录失败，目录不存在或含有非法字符!</translation>
    </message>
    <message>
        <source>Delete chosen media?</source>
        <translation>确定删除所选媒体?</translation>
    </message>
    <message>
        <source>Name contains illegal characters!</source>
        <translation>名称含有非法字符!</translation>
    </message>
    <message>
        <source>Can't check speaker when terminal not idle!</source>
        <translation>终端不空闲时不能检测音箱!</translation>
    </message>
    <message>
        <source>Task code is conflict!</source>
        <translation>任务编号冲突!</translation>
    </message>
    <message>
        <source>Group is full!</source>
        <translation>分组已满!</translation>
    </message>
    <message>
        <source>Automatically remove the mic has been added to other group</source>
        <translation>自动移除已加入其他分组的话筒</translation>
    </message>
    <message>
        <source>Password will be Reset to 480917,are you sure?</source>
        <translation>密码将重置为480917，确定吗?</translation>
    </message>
    <message>
        <source>This Group have LowerGroup,can not be delete!</source>
        <translation>该分组有下级分组，不能删除!</translation>
    </message>
    <message>
        <source>Slave has been defined!</source>
        <translation>从机已定义!</translation>
    </message>
    <message>
        <source>Please select a master terminal on your right widget!</source>
        <translation>请在右侧选择一个主终端!</translation>
    </message>
    <message>
        <source>Please select a slave terminal on your left widget!</source>
        <translation>请在左侧选择一个从终端!</translation>
    </message>
    <message>
        <source>Please select one or more speakcheck!</source>
        <translation>请选择一个或多个音箱检测!</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Is PPT</source>
        <translation>是否按键通话</translation>
    </message>
    <message>
        <source>Is AEC</source>
        <translation>是否回声消除</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Set Name</source>
        <translation>设置名称</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
</context>
<context>
    <name>NxTtsInfoForm</name>
    <message>
        <source>The TTS list could not be read from the server!</source>
        <translation>TTS列表读取失败！</translation>
    </message>
    <message>
        <source>TTS List</source>
        <translation>TTS列表</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Begin Work</source>
        <translation>开始工作</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>End Work</source>
        <translation>结束工作</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除错误!</translation>
    </message>
</context>
<context>
    <name>NxTimerTaskEditDialog</name>
    <message>
        <source>Pre-open seconds</source>
        <translation>预开电源(秒)</translation>
    </message>
    <message>
        <source>Weekdays</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>起始日期</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <source>Execution times</source>
        <translation>执行时间</translation>
    </message>
    <message>
        <source>Play terminals</source>
        <translation>播放终端</translation>
    </message>
    <message>
        <source>The terminal list could not be read from the server!</source>
        <translation>终端列表读取失败！</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Play times or counts must be selected!</source>
        <translation>必须选择播放时长或播放次数!</translation>
    </message>
    <message>
        <source>Please select play file!</source>
        <translation>请选择播放文件!</translation>
    </message>
    <message>
        <source>The file name must not contain "@#$%", "#$%" or "!!!":
%1</source>
        <translation>文件名不可以包含"@#$%"、"#$%"或"!!!"：
%1</translation>
    </message>
</context>
<context>
    <name>NxTimerTaskMgrForm</name>
    <message>
        <source>Add Error!</source>
        <translation>添加错误!</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>编辑错误!</translation>
    </message>
    <message>
        <source>Task is runnig, it is not editable!</source>
        <translation>任务正在运行，不可以编辑!</translation>
    </message>
</context>
<context>
    <name>QtSchemeInfo</name>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to add the scheme &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝添加方案“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to enable the scheme &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝启用方案“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to disable the scheme &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝禁用方案“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused to delete the scheme &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝删除方案“%1”。</translation>
    </message>
    <message>
        <source>The late answer has come: the server refused the change of the scheme &quot;%1&quot;.</source>
        <translation>迟到的应答已到：服务器拒绝修改方案“%1”。</translation>
    </message>
    <message>
        <source>The scheme list could not be read from the server!</source>
        <translation>方案列表读取失败！</translation>
    </message>
    <message>
        <source>Play Task</source>
        <translation>播放任务</translation>
    </message>
    <message>
        <source>Amp Task</source>
        <translation>功放任务</translation>
    </message>
    <message>
        <source>Power Task</source>
        <translation>电源任务</translation>
    </message>
    <message>
        <source>Volume Task</source>
        <translation>音量任务</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
</context>
<context>
    <name>QtSetTCPForm</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
</context>
<context>
    <name>fLogInfoForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一页</translation>
    </message>
</context>
<context>
    <name>fMicGroupInfoForm</name>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>fRegionInfoForm</name>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>fTaskInfoForm</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>kCommonInfoDialog</name>
    <message>
        <source>Event Type</source>
        <translation>事件类型</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>编号：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>代码：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>kGroupInfoForm</name>
    <message>
        <source>Device Groups</source>
        <translation>设备分组</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>NxBaseTaskEditDialog</name>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Play count or time</source>
        <translation>次数/时长</translation>
    </message>
    <message>
        <source>Play content</source>
        <translation>播放内容</translation>
    </message>
</context>
<context>
    <name>QtSchemePropertyDialog</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>NxEdit</name>
    <message>
        <source>%1 was changed on the server meanwhile to "%2". Replace it with "%3"?</source>
        <translation>%1 已在服务器上被改为“%2”。是否用“%3”替换？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>The server's record could not be read again: changes another console made since this console last read it would be replaced. Send anyway?</source>
        <translation>无法重新读取服务器上的记录：其他控制台自本控制台上次读取以来所做的更改将被替换。仍然发送吗？</translation>
    </message>
    <message>
        <source>The server refused to add "%1" after all. OK sends it again.</source>
        <translation>服务器最终拒绝了添加“%1”。按确定将再次发送。</translation>
    </message>
    <message>
        <source>The server refused the change of "%1" after all. OK sends it again.</source>
        <translation>服务器最终拒绝了对“%1”的更改。按确定将再次发送。</translation>
    </message>
    <message>
        <source>The server now holds a record of that name, which may be the one it made.</source>
        <translation>服务器上现有同名记录，可能就是它添加的那条。</translation>
    </message>
    <message>
        <source>The server holds a record of that name with the values sent, which stood before this add was sent.</source>
        <translation>服务器上有一条同名且内容与所发送相同的记录，它在本次添加发送之前就已存在。</translation>
    </message>
    <message>
        <source>The server holds a record of that name with other values than were sent.</source>
        <translation>服务器上有一条同名记录，但其内容与所发送的不同。</translation>
    </message>
    <message>
        <source>The server holds no record of that name.</source>
        <translation>服务器上没有同名记录。</translation>
    </message>
    <message>
        <source>No answer has come yet to the add of "%1". %2 Add it again?</source>
        <translation>添加“%1”尚未收到应答。%2 是否再次添加？</translation>
    </message>
    <message>
        <source>The server added "%1", but this console does not find the record it made, so nothing further was sent.</source>
        <translation>服务器已添加“%1”，但本控制台找不到它添加的记录，因此没有发送后续更改。</translation>
    </message>
</context>
</TS>
